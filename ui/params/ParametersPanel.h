#pragma once

#include "params/ParameterReader.h"
#include "platform/Canvas.h"
#include "platform/ColorDialog.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;

// Which parameter controls take input: all of a new experiment's (but the
// confidence), those the second series may change, or none while a series runs.
// The symbol count takes input only for a row or a column of symbols.
enum class ParameterAccess { NewExperiment, SecondSeries, Locked };

// What the preview of the work area shows of the parameters as typed.
struct PreviewLook {
    QString symbolSize;
    QColor background;
    QColor window;
    QColor symbol;
};

// What the experiment's flow asks of the parameter panel.
class ParametersView {
public:
    virtual ~ParametersView() = default;
    // Everything "Далее" reads, with the form chosen and the work area's size.
    virtual ParameterInputs typed(ExperimentForm form, int workWidth, int workHeight) const = 0;
    virtual PreviewLook preview() const = 0;
    // Puts a symbol size back where the typed one was no number.
    virtual void setSymbolSize(const QString& text) = 0;
    virtual void setShown(bool shown) = 0;
    virtual bool holdsFocus() const = 0;
    // The boxes, colours and windows as a series held them (results read
    // back): the texts typed then, its colours, its windows.
    virtual void showParameters(const ExperimentParameters& params) = 0;
    // A state's access in two steps, as the window changes state: first every
    // control it leaves without input is disabled, then the others enabled.
    virtual void disableFor(ParameterAccess access) = 0;
    virtual void enableFor(ParameterAccess access) = 0;
};

// The parameters of the experiment (gbMenu2): their boxes, the colours with
// their dialogs, the windows, "Далее" and "Назад".
class ParametersPanel : public QObject, public ParametersView {
    Q_OBJECT
public:
    // The panel's box goes onto the window as its next child; colours are
    // chosen through `colourSeam`.
    ParametersPanel(QWidget* window, TColorDialog::Handler colourSeam);

    ParameterInputs typed(ExperimentForm form, int workWidth, int workHeight) const override;
    PreviewLook preview() const override;
    void setSymbolSize(const QString& text) override;
    void setShown(bool shown) override;
    bool holdsFocus() const override;
    void showParameters(const ExperimentParameters& params) override;
    void disableFor(ParameterAccess access) override;
    void enableFor(ParameterAccess access) override;

    // Opens the colour dialog of a row (1 background, 2 window, 3 symbol);
    // the preview is drawn again whatever the answer.
    void chooseColour(int row);
    // The dialog of a row, holding its colour.
    TColorDialog& colourDialog(int row);
    // The layout was typed or picked: the symbol count follows it.
    void layoutChanged();

    QWidget* chainTabs(QWidget* after);

signals:
    void accepted();
    void back();
    // The symbol size was typed or picked, or a colour dialog closed.
    void previewChanged();

private:
    void build(QWidget* window);
    void nameForAssistiveTechnology();
    bool typedRowOrColumn() const;
    // Whether a control takes input under an access.
    bool takesInput(const QWidget* control, ParameterAccess access) const;
    QList<QWidget*> controls() const;

    TColorDialog::Handler m_colourSeam;
    ParameterAccess m_access = ParameterAccess::NewExperiment;
    TColorDialog cgCv1{QStringLiteral("cgCv1"), clWhite};
    TColorDialog cgCv2{QStringLiteral("cgCv2"), clBlack};
    TColorDialog cgCv3{QStringLiteral("cgCv3"), clWhite};

    QGroupBox* gbMenu2;
    QLabel* lbPaEx1;
    QLabel* lbPaEx5;
    QLabel* lbPaEx6;
    QLabel* lbPaEx7;
    QLabel* lbPaEx8;
    QLabel* lbPaEx9;
    QLabel* lbPaEx10;
    QLabel* lbPaEx11;
    QComboBox* cbPaEx1;
    QComboBox* cbPaEx2;
    QComboBox* cbPaEx3;
    QComboBox* cbPaEx4;
    QComboBox* cbPaEx5;
    QComboBox* cbPaEx6;
    QComboBox* cbPaEx7;
    QComboBox* cbPaEx8;
    QGroupBox* gbPaEx1;
    QGroupBox* gbPaEx2;
    QPushButton* btOk2;
    QPushButton* btClose2;
    QLabel* lbPaEx2;
    QLabel* lbPaEx3;
    QLabel* lbPaEx4;
    QPushButton* btCv1;
    QPushButton* btCv2;
    QPushButton* btCv3;
    QCheckBox* ckbPaEx1;
    QCheckBox* ckbPaEx2;
    QCheckBox* ckbPaEx3;
    QCheckBox* ckbPaEx4;
    QCheckBox* ckbPaEx5;
};
