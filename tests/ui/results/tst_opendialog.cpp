// The dialog that opens trial journals ("Открыть записи…", Ctrl+O) as the
// operator sees it on a 1280x800 screen: every column of its detail view
// whole, one entry per journal under its filter, and either file of a
// journal chosen; answered by a test while it runs.

#include "TestSupport.h"
#include "platform/FileDialog.h"
#include "results/JournalFiles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <functional>

namespace {

// A screen of the lab's PCs, at 96 dpi.
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 800;

void touch(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write("form,subject\r\n");
}

// What the dialog lists, by name, as its view shows it.
QStringList listed(const QFileDialog& dialog) {
    const auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    QStringList names;
    const QModelIndex root = view->rootIndex();
    for (int r = 0; r < view->model()->rowCount(root); ++r)
        names << view->model()->index(r, 0, root).data().toString();
    names.sort();
    return names;
}

// A file picked in the list, as a click picks it.
void pick(QFileDialog& dialog, const QString& name) {
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    const QModelIndex root = view->rootIndex();
    for (int r = 0; r < view->model()->rowCount(root); ++r) {
        const QModelIndex index = view->model()->index(r, 0, root);
        if (index.data().toString() == name)
            view->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect |
                                                      QItemSelectionModel::Rows);
    }
}

} // namespace

class TestOpenDialog : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString folder;
    // The files of the folder: two whole journals (one of them with blanks,
    // Cyrillic and brackets in its name), a journal whose trials are gone,
    // one whose series file is gone, and a note.
    const QString kPlain = QStringLiteral("2026-12-23_13-05-07");
    const QString kHostile = QStringLiteral("опыт Иванова (копия) 2026-12-23 «вечер»");
    const QString kNoTrials = QStringLiteral("2026-12-24_09-00-00");
    const QString kNoSeries = QStringLiteral("2026-12-25_10-00-00");

    // The real dialog, run by ChooseJournals; `answer` looks at it once its
    // folder is listed, and chooses (or cancels).
    QStringList choose(const std::function<void(QFileDialog&)>& answer) {
        Seams seams;
        seams.openFileNames = FileDialog::ModalOpen(nullptr);
        bool answered = false;
        std::function<void()> poll = [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                QTimer::singleShot(10, poll);
                return;
            }
            answered = true;
            // The folder is read on a thread of the file system model.
            if (!QTest::qWaitFor([&] { return listed(*dialog).size() >= 3; }, 5000))
                qWarning("the folder was not listed");
            answer(*dialog);
            if (dialog->isVisible())
                dialog->reject();
        };
        QTimer::singleShot(0, poll);
        const QStringList chosen = ChooseJournals(seams, folder);
        [&] { QVERIFY(answered); }();
        return chosen;
    }

private slots:
    void initTestCase() {
        TestSupport::pinEnvironment();
        QVERIFY(dir.isValid());
        folder = dir.path() + QStringLiteral("/журналы");
        QVERIFY(QDir().mkpath(folder));
        for (const QString& stem : {kPlain, kHostile}) {
            touch(folder + u'/' + stem + QStringLiteral(".csv"));
            touch(folder + u'/' + stem + QStringLiteral("_series.csv"));
        }
        touch(folder + u'/' + kNoTrials + QStringLiteral("_series.csv"));
        touch(folder + u'/' + kNoSeries + QStringLiteral(".csv"));
        touch(folder + QStringLiteral("/заметки.txt"));
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(screen.size(), QSize(kScreenWidth, kScreenHeight));
    }

    // Whole in the screen, in its detail view, each column as wide as the
    // longest text it holds and all of them within the view.
    void everyColumnShown() {
        QRect frame;
        QString problem;
        choose([&](QFileDialog& dialog) {
            frame = dialog.frameGeometry();
            auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
            if (dialog.viewMode() != QFileDialog::Detail || !view || !view->isVisible()) {
                problem = QStringLiteral("no detail view");
                return;
            }
            const QHeaderView* header = view->header();
            int shown = 0;
            for (int c = 0; c < header->count(); ++c) {
                if (header->isSectionHidden(c))
                    continue;
                ++shown;
                const int right = header->sectionViewportPosition(c) + header->sectionSize(c);
                if (right > view->viewport()->width())
                    problem += QStringLiteral("column %1 ends at %2 of %3; ")
                                   .arg(c)
                                   .arg(right)
                                   .arg(view->viewport()->width());
                const int content =
                    std::max(static_cast<const QAbstractItemView*>(view)->sizeHintForColumn(c),
                             header->sectionSizeHint(c));
                if (header->sectionSize(c) < content)
                    problem += QStringLiteral("column %1 is %2 wide for %3; ")
                                   .arg(c)
                                   .arg(header->sectionSize(c))
                                   .arg(content);
            }
            if (shown < 4)
                problem += QStringLiteral("%1 columns shown").arg(shown);
        });
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QVERIFY2(QRect(0, 0, kScreenWidth, kScreenHeight).contains(frame),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(frame.x())
                                .arg(frame.y())
                                .arg(frame.width())
                                .arg(frame.height())));
    }

    // Under the journals' filter each journal is listed once, by its trial
    // file (its series file, where the trials are gone); every file under
    // the other filter.
    void oneEntryPerJournal() {
        QStringList journals, all, filters;
        choose([&](QFileDialog& dialog) {
            filters = dialog.nameFilters();
            journals = listed(dialog);
            dialog.selectNameFilter(filters.value(1));
            const qsizetype files = QDir(folder).entryList(QDir::Files).size();
            if (!QTest::qWaitFor([&] { return listed(dialog).size() == files; }, 5000))
                qWarning("the other filter listed no more");
            all = listed(dialog);
        });
        QCOMPARE(filters.size(), 2);
        QCOMPARE(
            journals,
            (QStringList{kPlain + QStringLiteral(".csv"), kNoTrials + QStringLiteral("_series.csv"),
                         kNoSeries + QStringLiteral(".csv"), kHostile + QStringLiteral(".csv")}));
        QStringList every = QDir(folder).entryList(QDir::Files);
        every.sort();
        QCOMPARE(all, every);
    }

    // Either file of a journal, picked in the list or its name typed, is
    // what the dialog answers; the window then opens the journal they make.
    void eitherFileChosen_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("typed");
        QTest::newRow("trials, picked") << kHostile + QStringLiteral(".csv") << false;
        QTest::newRow("trials, typed") << kHostile + QStringLiteral(".csv") << true;
        QTest::newRow("series, not listed, typed")
            << kHostile + QStringLiteral("_series.csv") << true;
        QTest::newRow("series of trials gone, picked")
            << kNoTrials + QStringLiteral("_series.csv") << false;
    }
    void eitherFileChosen() {
        QFETCH(QString, name);
        QFETCH(bool, typed);
        const QStringList chosen = choose([&](QFileDialog& dialog) {
            if (typed)
                dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(name);
            else
                pick(dialog, name);
            static_cast<QDialog&>(dialog).accept(); // QFileDialog's own, as OK gives
        });
        QCOMPARE(chosen, QStringList{folder + u'/' + name});
    }
};

// The screen is the lab's: the offscreen platform told its size.
int main(int argc, char** argv) {
    QTemporaryDir config;
    const QString json = config.path() + QStringLiteral("/screen.json");
    QFile file(json);
    if (!file.open(QIODevice::WriteOnly))
        return 2;
    file.write(QStringLiteral(R"({"screens": [{"name": "lab", "x": 0, "y": 0, "width": %1,)"
                              R"( "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96,)"
                              R"( "dpr": 1}]})")
                   .arg(kScreenWidth)
                   .arg(kScreenHeight)
                   .toUtf8());
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(json));
    // Qt's dialog keeps its state in the user's settings: the test's own.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QApplication app(argc, argv);
    TestOpenDialog test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_opendialog.moc"
