# Fails when a source of the logic library includes window code: a Qt Widgets
# or Qt Gui header, or the main window's header. Called with SOURCES (a list
# of absolute paths) and STAMP (touched when all is well).
set(widget_headers
  QAbstractButton QApplication QCheckBox QComboBox QDialog QGroupBox QLabel QLineEdit
  QMessageBox QPushButton QRadioButton QTableWidget QWidget
  QColor QFont QFontMetrics QImage QPainter QPixmap QGuiApplication)
list(JOIN widget_headers "|" widget_alternatives)
set(forbidden "#[ \t]*include[ \t]*[<\"](app/TfmForm\\.h|Qt(Widgets|Gui)/|(${widget_alternatives})[>\"])")
set(failures "")
foreach(source IN LISTS SOURCES)
  file(STRINGS "${source}" lines REGEX "${forbidden}")
  foreach(line IN LISTS lines)
    string(APPEND failures "  ${source}: ${line}\n")
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "The logic library includes window code:\n${failures}")
endif()
file(TOUCH "${STAMP}")
