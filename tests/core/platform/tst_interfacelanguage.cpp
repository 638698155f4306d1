// The interface's language: the administrator's setting, else the first of
// the user's interface languages; Russian unless that is English.
#include "journal/JournalCollector.h"
#include "platform/InterfaceLanguage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(InterfaceLanguage)

class TestInterfaceLanguage : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    // Before any settings are read: the lab's file is ours.
    void initTestCase() {
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("perception")));
        QFile conf(dir.filePath(QStringLiteral("perception/perception.conf")));
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write("[journal]\ncollect=/mnt/lab/journals\n\n[interface]\nlanguage = en\n");
        conf.close();
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(dir.path()));
    }

    void choice_data() {
        QTest::addColumn<QStringList>("uiLanguages");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<InterfaceLanguage>("language");
        const auto ru = InterfaceLanguage::Russian;
        const auto en = InterfaceLanguage::English;
        QTest::newRow("English (US)") << QStringList{"en-US", "en"} << "" << en;
        QTest::newRow("English (UK), then Russian") << QStringList{"en-GB", "ru-RU"} << "" << en;
        QTest::newRow("Russian") << QStringList{"ru-RU", "ru"} << "" << ru;
        QTest::newRow("German, then English") << QStringList{"de-DE", "en-US"} << "" << ru;
        QTest::newRow("Ukrainian") << QStringList{"uk-UA"} << "" << ru;
        QTest::newRow("C") << QStringList{"C"} << "" << ru;
        QTest::newRow("POSIX") << QStringList{"POSIX"} << "" << ru;
        QTest::newRow("none") << QStringList{} << "" << ru;
        QTest::newRow("underscores") << QStringList{"en_AU"} << "" << en;
        QTest::newRow("ru over English") << QStringList{"en-US"} << "ru" << ru;
        QTest::newRow("en over Russian") << QStringList{"ru-RU"} << "en" << en;
        QTest::newRow("en over C") << QStringList{"C"} << "en" << en;
        QTest::newRow("hand-typed") << QStringList{"ru-RU"} << "  EN " << en;
        QTest::newRow("unknown setting: the locale") << QStringList{"en-US"} << "fr" << en;
        QTest::newRow("unknown setting, Russian") << QStringList{"ru-RU"} << "english" << ru;
    }
    void choice() {
        QFETCH(QStringList, uiLanguages);
        QFETCH(QString, setting);
        QFETCH(InterfaceLanguage, language);
        QCOMPARE(ChooseInterfaceLanguage(uiLanguages, setting), language);
    }

    // The setting stands in the file of the collection folder and overrides
    // the locale these tests run under (C or Russian).
    void settingInTheLabsFile() {
        QCOMPARE(CollectionFolder(), QStringLiteral("/mnt/lab/journals"));
        QCOMPARE(InterfaceLanguageOfThisPC(), InterfaceLanguage::English);
    }
};

QTEST_GUILESS_MAIN(TestInterfaceLanguage)
#include "tst_interfacelanguage.moc"
