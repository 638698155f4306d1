// A series keeps the parameters accepted at "Далее": boxes changed behind the
// locked panel (a test can still set their texts) change nothing of it.

#include "../flow/FlowDriver.h"
#include "TestSupport.h"
#include "platform/SymbolFont.h"

#include <QRegularExpression>

using FlowDriver::Parameters;
using TestSupport::FormFixture;
using TestSupport::strip;

namespace {

const QString kFirstSeriesDone = QStringLiteral("Первая серия завершена.");
const QString kTooMany = QStringLiteral("Слишком много больших символов.");

// Everything the panel holds, set to something else than the series took.
void overwritePanel(FormView& f) {
    f.rbFoEx2->setChecked(!f.rbFoEx2->isChecked());
    f.rbFoEx1->setChecked(!f.rbFoEx2->isChecked());
    f.cbPaEx1->setEditText(QStringLiteral("8"));
    f.cbPaEx2->setEditText(QStringLiteral("550"));
    f.cbPaEx3->setEditText(QStringLiteral("990"));
    f.cbPaEx4->setEditText(QStringLiteral("20"));
    f.cbPaEx5->setEditText(QStringLiteral("Цифры"));
    f.cbPaEx6->setEditText(QStringLiteral("Матрица"));
    f.cbPaEx7->setEditText(QStringLiteral("9"));
    f.cbPaEx8->setEditText(QStringLiteral("0,6827"));
    for (QCheckBox* box : {f.ckbPaEx1, f.ckbPaEx2, f.ckbPaEx3, f.ckbPaEx4, f.ckbPaEx5})
        box->setChecked(box != f.ckbPaEx3);
    f.cgCv1.Color = QColor(10, 20, 30);
    f.cgCv2.Color = QColor(40, 50, 60);
    f.cgCv3.Color = QColor(70, 80, 90);
}

} // namespace

class TestSeriesParameters : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::pinEnvironment(); }

    // The first series of the individual form: a row of three letters in the
    // centre window, two trials at 55 and at 110 ms, drawn and judged in the
    // colours it started with.
    void trialsFollowTheValue() {
        FormFixture fx;
        FormView& f = fx.f();
        fx.show();
        Parameters p;
        p.maxExposure = QStringLiteral("110");
        p.symbolSet = QStringLiteral("Буквы");
        p.layout = QStringLiteral("Строка");
        p.symbolCount = QStringLiteral("3");
        FlowDriver::startExperiment(f, p);
        QCOMPARE(f.state.Flow, FlowState::Ready);
        overwritePanel(f);
        fx.recorder.clear();

        const QRegularExpression threeLetters(QStringLiteral("^[A-Z]{3}$"));
        const int steps[] = {1, 1, 2, 2};
        for (int t = 0; t < 4; ++t) {
            QCOMPARE(int(f.state.ExposureStep), steps[t]);
            FlowDriver::showStimulus(f);
            const QString stimulus = QString::fromStdString(f.state.Stimulus.str());
            QVERIFY2(threeLetters.match(stimulus).hasMatch(), qPrintable(stimulus));
            QCOMPARE(f.state.WindowCount, std::int16_t(1));
            QCOMPARE(f.state.WindowRects[1], (TRect{86, 94, 259, 283}));
            // the centre window in the white of the start, not the new colour
            QCOMPARE(TestSupport::pixel(*f.pbGraph, 88, 96), QColor(Qt::white));
            FlowDriver::endExposure(f);
            FlowDriver::answer(f, stimulus);
            if (t == 3)
                break; // the end of the series draws the preview of the panel
            // the verdict in the colours of the start
            const TCanvas& canvas = f.pbGraph->Canvas();
            QCOMPARE(canvas.Brush.Color, QColor(Qt::black));
            QCOMPARE(canvas.Font.Color, QColor(Qt::white));
        }
        // The individual form it started in ends the first series.
        QCOMPARE(fx.recorder.messages, QStringList{kFirstSeriesDone});
        QCOMPARE(f.state.Flow, FlowState::SecondSeriesParameters);
        QCOMPARE(f.state.SubjectNo, 1);
        QCOMPARE(f.state.ResultMatrix[0][1], 1.0);
        QCOMPARE(f.state.ResultMatrix[0][2], 1.0);
        QCOMPARE(f.state.ResultMatrix[0][3], 0.0);
    }

    // A group of one: the end of the subject, the table and its columns come
    // from the value, whatever the boxes say afterwards.
    void resultsFollowTheValue() {
        FormFixture fx;
        FormView& f = fx.f();
        Parameters p;
        p.group = true;
        p.minExposure = QStringLiteral("110");
        p.maxExposure = QStringLiteral("165");
        FlowDriver::startExperiment(f, p);
        overwritePanel(f);
        fx.recorder.clear();
        FlowDriver::runSubject(f, FlowDriver::pattern({1, 2}, 2));
        QCOMPARE(f.state.Flow, FlowState::AnotherSubject);
        f.btClose4->click();
        QCOMPARE(f.state.Flow, FlowState::ResultsQuestion);
        QCOMPARE(TestSupport::gridTexts(f),
                 (QList<QStringList>{{"N\\P(t)", "P(110)", "P(165)"}, {"1", "0,5", "1"}}));
    }

    // The second "Далее" of the individual form reads the panel again and the
    // second series keeps what it read.
    void secondSeriesKeepsItsOwnValue() {
        FormFixture fx;
        FormView& f = fx.f();
        FlowDriver::startExperiment(f, Parameters{});
        FlowDriver::runSubject(f, FlowDriver::pattern({2, 2, 2}, 2));
        QCOMPARE(f.state.Flow, FlowState::SecondSeriesParameters);
        QCOMPARE(f.state.Params.layout, LayoutKind::Matrix);

        Parameters second;
        second.layout = QStringLiteral("Столбец");
        second.symbolCount = QStringLiteral("2");
        second.symbolSet = QStringLiteral("Все символы");
        FlowDriver::pick(f.cbPaEx8, QStringLiteral("0,9973"));
        FlowDriver::startSeries(f, second);
        QCOMPARE(f.state.Flow, FlowState::Ready);
        QCOMPARE(f.state.Params.layout, LayoutKind::Column);
        QCOMPARE(f.state.Params.symbolCount, 2);
        QCOMPARE(f.state.Params.symbolSet, SymbolSetKind::AllSymbols);
        QCOMPARE(f.state.Params.confidenceFactor, 3.0);
        QCOMPARE(f.state.Params.texts.confidence, QStringLiteral("0,9973"));
        QCOMPARE(f.state.Params.maxExposureMs, 165);

        overwritePanel(f);
        FlowDriver::trial(f, true);
        QCOMPARE(f.state.Stimulus.length(), std::size_t(2));
        QCOMPARE(int(f.state.TrialNo), 1);
    }

    // The fit test measures "#" in the symbol font of the typed size, not in
    // whatever font the work area's canvas holds at the moment.
    void fitMeasuresTheTypedSize_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("canvasSize");
        QTest::addColumn<QString>("canvasFace"); // empty: the symbol font's
        QTest::addColumn<bool>("accepted");
        // a row of 9 fits at size 1 and not at size 8
        QTest::newRow("size 1, canvas at size 8") << 1 << 8 << QString() << true;
        QTest::newRow("size 8, canvas at size 1") << 8 << 1 << QString() << false;
        // Its size agrees, but its "#" is wider: a row of 9 fits at size 4 in
        // the symbol font and not in this face.
        QTest::newRow("size 4, the canvas agrees in size, not in face")
            << 4 << 4 << QStringLiteral("DejaVu Sans") << true;
    }
    void fitMeasuresTheTypedSize() {
        QFETCH(int, size);
        QFETCH(int, canvasSize);
        QFETCH(QString, canvasFace);
        QFETCH(bool, accepted);
        QVERIFY(MeasureSymbol(1).width < 19);
        QVERIFY(MeasureSymbol(8).width >= 19);
        TFont canvasFont = SymbolFont(canvasSize, Qt::white);
        if (!canvasFace.isEmpty())
            canvasFont.Name = canvasFace;
        // Each row's canvas would give the other answer.
        TCanvas probe;
        probe.Font = canvasFont;
        QCOMPARE(probe.TextWidth(QStringLiteral("#")) < 19, !accepted);
        FormFixture fx;
        FormView& f = fx.f();
        f.btOk1Click();
        TestSupport::typeInto(f.cbPaEx1, QString::number(size));
        TestSupport::typeInto(f.cbPaEx6, QStringLiteral("Строка"));
        TestSupport::typeInto(f.cbPaEx7, QStringLiteral("9"));
        f.pbGraph->Canvas().Font = canvasFont;
        fx.recorder.clear();
        f.btOk2->click();
        QCOMPARE(fx.recorder.messages, accepted ? QStringList() : QStringList{kTooMany});
        QCOMPARE(f.state.Flow, accepted ? FlowState::Ready : FlowState::Parameters);
    }
};

QTEST_MAIN(TestSeriesParameters)
#include "tst_seriesparameters.moc"
