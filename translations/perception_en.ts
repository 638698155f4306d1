<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>AdaptiveRows</name>
    <message>
        <source>испытаний: %1, верных: %2</source>
        <translation>trials: %1, right: %2</translation>
    </message>
    <message>
        <source>сравнение долей на каждой экспозиции (равное число испытаний)</source>
        <translation>shares compared at each exposure (equal trials)</translation>
    </message>
    <message>
        <source>критерий отношения правдоподобия, χ², %1 степени свободы</source>
        <translation>likelihood-ratio test, χ², %1 degrees of freedom</translation>
    </message>
    <message>
        <source>оценка невозможна</source>
        <translation>cannot be estimated</translation>
    </message>
    <message>
        <source>Вывод о сериях сделан по критерию</source>
        <translation>The series were judged by</translation>
    </message>
    <message>
        <source>%1 мс: %2 (верных %3)</source>
        <translation>%1 ms: %2 (%3 right)</translation>
    </message>
    <message>
        <source>QUEST+ (апостериорное среднее): %1</source>
        <translation>QUEST+ (posterior mean): %1</translation>
    </message>
    <message>
        <source>%1 мс, байесовский 95 %: от %2 до %3 мс</source>
        <translation>%1 ms, Bayesian 95 %: from %2 to %3 ms</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>параметр --trials задан дважды</source>
        <translation>--trials is given twice</translation>
    </message>
    <message>
        <source>после --trials нужно число, а не параметр %1</source>
        <translation>--trials needs a number, not the option %1</translation>
    </message>
    <message>
        <source>после --trials нужно число</source>
        <translation>--trials needs a number</translation>
    </message>
    <message>
        <source>параметр --output задан дважды</source>
        <translation>--output is given twice</translation>
    </message>
    <message>
        <source>после --output нужно имя файла, а не параметр %1</source>
        <translation>--output needs a file name, not the option %1</translation>
    </message>
    <message>
        <source>после --output нужно имя файла</source>
        <translation>--output needs a file name</translation>
    </message>
    <message>
        <source>после %1 нужно значение</source>
        <translation>%1 needs a value</translation>
    </message>
    <message>
        <source>неизвестный параметр %1 (см. --help)</source>
        <translation>unknown option %1 (see --help)</translation>
    </message>
    <message>
        <source>--check-timing и --report несовместимы</source>
        <translation>--check-timing and --report exclude each other</translation>
    </message>
    <message>
        <source>--trials задаётся только вместе с --check-timing</source>
        <translation>--trials belongs to --check-timing</translation>
    </message>
    <message>
        <source>--output задаётся только вместе с --report</source>
        <translation>--output belongs to --report</translation>
    </message>
    <message>
        <source>--check-timing не открывает журналов (%1)</source>
        <translation>--check-timing takes no journal (%1)</translation>
    </message>
    <message>
        <source>--trials принимает целое число от 1 до %1, а не «%2»</source>
        <translation>--trials takes a whole number from 1 to %1, not &quot;%2&quot;</translation>
    </message>
    <message>
        <source>для --report нужен хотя бы один журнал (FILE.csv)</source>
        <translation>--report needs at least one journal (FILE.csv)</translation>
    </message>
    <message>
        <source>для --report нужен --output FILE.pdf</source>
        <translation>--report needs --output FILE.pdf</translation>
    </message>
    <message>
        <source>--output %1 заменил бы журнал %2</source>
        <translation>--output %1 would replace the journal %2</translation>
    </message>
    <message>
        <source>Запуск: perception [FILE.csv...] [параметры Qt]</source>
        <translation>Usage: perception [FILE.csv...] [Qt options]</translation>
    </message>
    <message>
        <source>        perception --check-timing [--trials N] [параметры Qt]</source>
        <translation>       perception --check-timing [--trials N] [Qt options]</translation>
    </message>
    <message>
        <source>        perception --report FILE.csv... --output FILE.pdf</source>
        <translation>       perception --report FILE.csv... --output FILE.pdf</translation>
    </message>
    <message>
        <source>        perception -h | --help | --version</source>
        <translation>       perception -h | --help | --version</translation>
    </message>
    <message>
        <source>Без параметров открывается окно программы для опыта. Журналы опытов</source>
        <translation>Without options the program&apos;s window opens for an experiment. The trial</translation>
    </message>
    <message>
        <source>FILE.csv (любой из двух файлов журнала) открываются в нём с их результатами;</source>
        <translation>journals FILE.csv given (either of a journal&apos;s two files) are opened in</translation>
    </message>
    <message>
        <source>несколько журналов групповой формы составляют одну группу.</source>
        <translation>it with their results; several of the group form make one group.</translation>
    </message>
    <message>
        <source>  --check-timing     проверить экран этого компьютера: показать в окне</source>
        <translation>  --check-timing     check this PC&apos;s screen: show exposures of every step</translation>
    </message>
    <message>
        <source>                     программы экспозиции каждого шага (от 55 до 990 мс)</source>
        <translation>                     (55 to 990 ms) in the program&apos;s window on the current</translation>
    </message>
    <message>
        <source>                     на текущем экране так же, как в опыте, и вывести экран,</source>
        <translation>                     display, as an experiment shows them, print the</translation>
    </message>
    <message>
        <source>                     выбранный путь и измеренные длительности каждого шага;</source>
        <translation>                     display, the path chosen and each step&apos;s measured</translation>
    </message>
    <message>
        <source>                     код выхода 0, если все экспозиции в пределах допуска,</source>
        <translation>                     lengths; exit 0 when every exposure was within its</translation>
    </message>
    <message>
        <source>                     иначе 1</source>
        <translation>                     bound, 1 otherwise</translation>
    </message>
    <message>
        <source>  --trials N         экспозиций на шаг для --check-timing (от 1 до 1000,</source>
        <translation>  --trials N         exposures per step for --check-timing (1 to 1000,</translation>
    </message>
    <message>
        <source>                     по умолчанию 3)</source>
        <translation>                     default 3)</translation>
    </message>
    <message>
        <source>  --report           записать отчёт PDF по журналам FILE.csv в файл,</source>
        <translation>  --report           write a PDF report of the journals FILE.csv given</translation>
    </message>
    <message>
        <source>                     заданный --output, без экрана; код выхода 0, если</source>
        <translation>                     to the file named by --output, without a display;</translation>
    </message>
    <message>
        <source>                     отчёт записан, 3, если записан без журналов, которые</source>
        <translation>                     exit 0 when written, 3 when written without the</translation>
    </message>
    <message>
        <source>                     не удалось прочитать, 1, если не записан</source>
        <translation>                     journals that could not be read, 1 when not written</translation>
    </message>
    <message>
        <source>  --output FILE.pdf  файл отчёта для --report; не может быть одним из</source>
        <translation>  --output FILE.pdf  the report&apos;s file, for --report; never one of the</translation>
    </message>
    <message>
        <source>                     данных журналов</source>
        <translation>                     journals given</translation>
    </message>
    <message>
        <source>  -h, --help         вывести этот текст и выйти</source>
        <translation>  -h, --help         print this text and exit</translation>
    </message>
    <message>
        <source>  --version          вывести версию программы и выйти</source>
        <translation>  --version          print the program&apos;s version and exit</translation>
    </message>
    <message>
        <source>Параметры самой Qt можно указывать в любом месте, Qt понимает их как обычно:</source>
        <translation>Qt&apos;s own options may stand anywhere and are taken as Qt takes them, e.g.:</translation>
    </message>
    <message>
        <source>  -platform NAME     платформа Qt: xcb (X11), offscreen (без экрана)</source>
        <translation>  -platform NAME     the Qt platform: xcb (X11), offscreen (no display)</translation>
    </message>
    <message>
        <source>  -display :N        дисплей X вместо $DISPLAY</source>
        <translation>  -display :N        the X display, instead of $DISPLAY</translation>
    </message>
    <message>
        <source>Неизвестный параметр, пропущенное или повторное значение: одна строка, код 2.</source>
        <translation>An unknown option, a value missing or given twice: one line, status 2.</translation>
    </message>
</context>
<context>
    <name>ComparisonTest</name>
    <message>
        <source>Изменение исследовавшихся в работе параметров предъявления информации (в I и во II сериях) не привило к существенным изменениям  вероятности правильного опознания информации. Кривые принадлежат к одной генеральной совокупности.</source>
        <translation>Changing the display parameters studied in this work (in series I and II) did not significantly change the probability of recognising the information correctly. The curves belong to the same population.</translation>
    </message>
    <message>
        <source>Изменение исследовавшихся в работе параметров предъявления информации (в I и во II сериях) привило к существенным изменениям  вероятности правильного опознания информации. Кривые не принадлежат к одной генеральной совокупности.</source>
        <translation>Changing the display parameters studied in this work (in series I and II) significantly changed the probability of recognising the information correctly. The curves do not belong to the same population.</translation>
    </message>
</context>
<context>
    <name>DisplayPlatform</name>
    <message>
        <source>нет дисплея X для окна (DISPLAY не задан, -display не указан).</source>
        <translation>no X display to show the window on (DISPLAY is not set and no -display given).</translation>
    </message>
    <message>
        <source>нет экрана для окна (не заданы ни DISPLAY, ни WAYLAND_DISPLAY); запустите программу из графического сеанса.</source>
        <translation>no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY is set); start it from a graphical session.</translation>
    </message>
    <message>
        <source>не удалось подключиться к дисплею X «%1» (X-сервер там не отвечает или не пускает этого пользователя); запустите программу из графического сеанса или укажите другой дисплей в -display.</source>
        <translation>cannot connect to the X display &quot;%1&quot; (no X server answers there, or it refuses this user); start the program from a graphical session, or name another with -display.</translation>
    </message>
</context>
<context>
    <name>ExperimentController</name>
    <message>
        <source>Перед проведением лабораторной работы ознакомтесь с методическими указаниями</source>
        <translation>Before you start the lab work, read the lab instructions</translation>
    </message>
    <message>
        <source>Испытание человека завершено.</source>
        <translation>The subject has finished.</translation>
    </message>
    <message>
        <source>Первая серия завершена.</source>
        <translation>The first series is finished.</translation>
    </message>
    <message>
        <source>Некорректные номера испытуемых.</source>
        <translation>Invalid subject numbers.</translation>
    </message>
</context>
<context>
    <name>ExposureMethod</name>
    <message>
        <source>в случайном порядке</source>
        <translation>in random order</translation>
    </message>
    <message>
        <source>по возрастанию</source>
        <translation>ascending</translation>
    </message>
    <message>
        <source>Порядок экспозиций: %1</source>
        <translation>Order of exposures: %1</translation>
    </message>
    <message>
        <source>адаптивный (QUEST+)</source>
        <translation>adaptive (QUEST+)</translation>
    </message>
</context>
<context>
    <name>FitText</name>
    <message>
        <source>меньше трёх экспозиций с опытами</source>
        <translation>fewer than three exposures with trials</translation>
    </message>
    <message>
        <source>одна и та же доля правильных ответов на всех экспозициях</source>
        <translation>the same share of right answers at every exposure</translation>
    </message>
    <message>
        <source>оценка невозможна</source>
        <translation>cannot be estimated</translation>
    </message>
    <message>
        <source>порог ниже %1 мс</source>
        <translation>threshold below %1 ms</translation>
    </message>
    <message>
        <source>порог выше %1 мс</source>
        <translation>threshold above %1 ms</translation>
    </message>
    <message>
        <source> мс</source>
        <translation> ms</translation>
    </message>
    <message>
        <source>Аппроксимация</source>
        <translation>Fit</translation>
    </message>
    <message>
        <source>оценка невозможна: </source>
        <translation>cannot be estimated: </translation>
    </message>
    <message>
        <source>μ (ln t, t в мс)</source>
        <translation>μ (ln t, t in ms)</translation>
    </message>
    <message>
        <source>λ (доля промахов)</source>
        <translation>λ (lapse rate)</translation>
    </message>
    <message>
        <source>γ (угадывание)</source>
        <translation>γ (guess rate)</translation>
    </message>
    <message>
        <source>%1 ниже, %2 выше</source>
        <translation>%1 below, %2 above</translation>
    </message>
    <message>
        <source>t50: %1; t75: %2 (из %3)</source>
        <translation>t50: %1; t75: %2 (of %3)</translation>
    </message>
    <message>
        <source>Разность t50 (%1 − %2)</source>
        <translation>t50 difference (%1 − %2)</translation>
    </message>
    <message>
        <source>, 95 %: от %1 до %2 мс</source>
        <translation>, 95 %: %1 to %2 ms</translation>
    </message>
    <message>
        <source> (на границе)</source>
        <translation> (at its bound)</translation>
    </message>
    <message>
        <source>σ (лог. ед.)</source>
        <translation>σ (log units)</translation>
    </message>
    <message>
        <source>Повторные выборки с порогом вне %1–%2 мс</source>
        <translation>Resamples with a threshold outside %1–%2 ms</translation>
    </message>
    <message>
        <source>Расхождение кривой с данными (девианс)</source>
        <translation>Misfit of the curve to the data (deviance)</translation>
    </message>
    <message>
        <source>Согласие кривой с данными</source>
        <translation>Agreement of the curve with the data</translation>
    </message>
    <message>
        <source>кривая плохо описывает данные (%1)</source>
        <translation>the curve describes the data poorly (%1)</translation>
    </message>
    <message>
        <source>кривая согласуется с данными (%1)</source>
        <translation>the curve agrees with the data (%1)</translation>
    </message>
    <message>
        <source>Сравнение кривых %1 и %2</source>
        <translation>Curves %1 and %2 compared</translation>
    </message>
    <message>
        <source>кривые различаются при доверительной вероятности %1 (%2; %3)</source>
        <translation>the curves differ at confidence level %1 (%2; %3)</translation>
    </message>
    <message>
        <source>кривые не различаются при доверительной вероятности %1 (%2; %3)</source>
        <translation>the curves do not differ at confidence level %1 (%2; %3)</translation>
    </message>
    <message>
        <source>, 95 %: не определяется по этим данным</source>
        <translation>, 95 %: cannot be told from these data</translation>
    </message>
</context>
<context>
    <name>FormPanel</name>
    <message>
        <source> Форма эксперимента </source>
        <translation> Experiment form </translation>
    </message>
    <message>
        <source>Далее</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Индивидуальная</source>
        <translation>Individual</translation>
    </message>
    <message>
        <source>Групповая</source>
        <translation>Group</translation>
    </message>
</context>
<context>
    <name>JournalFiles</name>
    <message>
        <source>Открыть записи</source>
        <translation>Open records</translation>
    </message>
    <message>
        <source>Все файлы (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>Сохранить записи</source>
        <translation>Save records</translation>
    </message>
    <message>
        <source>Журнал опытов CSV (*.csv)</source>
        <translation>Trial journal CSV (*.csv)</translation>
    </message>
    <message>
        <source>Не удалось сохранить записи: %1.</source>
        <translation>Could not save the records: %1.</translation>
    </message>
    <message>
        <source>Журналы опытов, по файлу на журнал (*.csv)</source>
        <translation>Trial journals, one file per journal (*.csv)</translation>
    </message>
</context>
<context>
    <name>JournalTexts</name>
    <message>
        <source>файл не читается (%1)</source>
        <translation>the file cannot be read (%1)</translation>
    </message>
    <message>
        <source>это не журнал опытов</source>
        <translation>this is not a trial journal</translation>
    </message>
    <message>
        <source>нет строки заголовка с именами столбцов</source>
        <translation>there is no header line with the column names</translation>
    </message>
    <message>
        <source>в заголовке нет столбца «%1»</source>
        <translation>the header has no column “%1”</translation>
    </message>
    <message>
        <source>кавычки ячейки нарушены</source>
        <translation>the quotes of a cell are broken</translation>
    </message>
    <message>
        <source>кавычка ячейки, открытая в этой строке, не закрыта до конца строки</source>
        <translation>a cell’s quote opened on this line is not closed by the end of the line</translation>
    </message>
    <message>
        <source>текст строки не в кодировке UTF-8</source>
        <translation>the line’s text is not UTF-8</translation>
    </message>
    <message>
        <source>столбец «%1» в заголовке дважды</source>
        <translation>the column “%1” is in the header twice</translation>
    </message>
    <message>
        <source>ячейка длиннее %1 байт</source>
        <translation>a cell is longer than %1 bytes</translation>
    </message>
    <message>
        <source>строка длиннее %1 байт</source>
        <translation>the line is longer than %1 bytes</translation>
    </message>
    <message>
        <source>в строке %1 ячеек, а в заголовке %2</source>
        <translation>the line has %1 cells and the header %2</translation>
    </message>
    <message>
        <source>шаг экспозиции «%1» вне 1..18</source>
        <translation>the exposure step “%1” is outside 1..18</translation>
    </message>
    <message>
        <source>ответ оценён «%1», а не right или wrong</source>
        <translation>the answer is marked “%1”, not right or wrong</translation>
    </message>
    <message>
        <source>в столбце «%1» неверное значение «%2»</source>
        <translation>the column “%1” holds an invalid value “%2”</translation>
    </message>
    <message>
        <source>параметры серии неверны: %1</source>
        <translation>the series’ parameters are invalid: %1</translation>
    </message>
    <message>
        <source>нет строки параметров серии %1</source>
        <translation>there is no parameter line for series %1</translation>
    </message>
    <message>
        <source>опыт не на своём месте: ожидался испытуемый (серия) %1, шаг %2, опыт %3</source>
        <translation>a trial out of place: expected subject (series) %1, step %2, trial %3</translation>
    </message>
    <message>
        <source>форма опыта не совпадает с формой его серии</source>
        <translation>the trial’s form differs from its series’ form</translation>
    </message>
    <message>
        <source>вторая серия проведена не с теми же экспозициями и количеством опытов, что первая (%1)</source>
        <translation>the second series was not run with the same exposures and number of trials as the first (%1)</translation>
    </message>
    <message>
        <source>ни один испытуемый не прошёл все экспозиции</source>
        <translation>no subject went through all the exposures</translation>
    </message>
    <message>
        <source>первая серия не завершена</source>
        <translation>the first series is not finished</translation>
    </message>
    <message>
        <source>Файл «%1»</source>
        <translation>File “%1”</translation>
    </message>
    <message>
        <source>, строка %1</source>
        <translation>, line %1</translation>
    </message>
    <message>
        <source>Вторая серия не завершена: показана первая серия, без сравнения серий.</source>
        <translation>The second series is not finished: the first series is shown, without a comparison of the series.</translation>
    </message>
    <message>
        <source>Файл «%1», строка %2: строка оборвана (нет конца строки), она не учтена.</source>
        <translation>File “%1”, line %2: the line is cut off (it has no line end) and is left out.</translation>
    </message>
    <message>
        <source>Файл «%1»: испытуемый %2 прошёл не все экспозиции, он не учтён.</source>
        <translation>File “%1”: subject %2 did not go through all the exposures and is left out.</translation>
    </message>
    <message>
        <source>Объединить можно только журналы групповой формы; файл «%1» — журнал индивидуальной формы.</source>
        <translation>Only group journals can be merged; the file “%1” is an individual journal.</translation>
    </message>
    <message>
        <source>В выбранных журналах %1 испытуемых, а таблица вмещает не более 100.</source>
        <translation>The chosen journals hold %1 subjects, and the table holds at most 100.</translation>
    </message>
    <message>
        <source>Файлы «%1» и «%2» нельзя объединить: %3.</source>
        <translation>The files “%1” and “%2” cannot be merged: %3.</translation>
    </message>
    <message>
        <source>Файлы %1 — записи одного и того же опыта; он учтён один раз (по файлу «%2»).</source>
        <translation>The files %1 are records of the same experiment; it is counted once (from the file “%2”).</translation>
    </message>
    <message>
        <source>Файлы «%1» и «%2» различаются: %3.</source>
        <translation>The files “%1” and “%2” differ: %3.</translation>
    </message>
    <message>
        <source>Не выбрано ни одного журнала.</source>
        <translation>No journal is chosen.</translation>
    </message>
    <message>
        <source>%1 мс</source>
        <translation>%1 ms</translation>
    </message>
    <message>
        <source>%1–%2 мс</source>
        <translation>%1–%2 ms</translation>
    </message>
    <message>
        <source>разные экспозиции (%1 и %2)</source>
        <translation>different exposures (%1 and %2)</translation>
    </message>
    <message>
        <source>разное количество опытов (%1 и %2)</source>
        <translation>different numbers of trials (%1 and %2)</translation>
    </message>
    <message>
        <source>цвета</source>
        <translation>colours</translation>
    </message>
    <message>
        <source>набор символов</source>
        <translation>symbol set</translation>
    </message>
    <message>
        <source>тип формуляра</source>
        <translation>layout</translation>
    </message>
    <message>
        <source>размер символа</source>
        <translation>symbol size</translation>
    </message>
    <message>
        <source>число символов</source>
        <translation>number of symbols</translation>
    </message>
    <message>
        <source>окна</source>
        <translation>windows</translation>
    </message>
    <message>
        <source>доверительная вероятность</source>
        <translation>confidence level</translation>
    </message>
    <message>
        <source>Файл «%1» содержит испытуемых, которые уже есть в файлах %2; каждый учтён один раз.</source>
        <translation>The file “%1” holds subjects who are already in the files %2; each is counted once.</translation>
    </message>
    <message>
        <source>Файлы, которые не удалось прочитать, не открыты:</source>
        <translation>The files that could not be read are not opened:</translation>
    </message>
    <message>
        <source>Серии I и II различаются: %1; параметры на панели — серии I.</source>
        <translation>Series I and II differ: %1; the panel shows the parameters of series I.</translation>
    </message>
    <message>
        <source>вероятность угадывания (каждый испытуемый аппроксимирован со своей)</source>
        <translation>guess rate (each subject is fitted with their own)</translation>
    </message>
    <message>
        <source>Журнал сохранён на этом компьютере. Копирование будет повторено после следующего испытуемого или серии, при закрытии окна и при следующем запуске программы.</source>
        <translation>The journal is saved on this computer. The copy will be tried again after the next subject or series, when the window is closed and when the program starts next time.</translation>
    </message>
    <message>
        <source>Журнал не скопирован в общую папку «%1»: %2.
Журнал опыта: %3.
%4</source>
        <translation>The journal was not copied to the shared folder “%1”: %2.
Trial journal: %3.
%4</translation>
    </message>
    <message>
        <source>Журнал не скопирован в общую папку «%1» при прошлых запусках программы:
%2
%3</source>
        <translation>The journal was not copied to the shared folder “%1” in earlier runs of the program:
%2
%3</translation>
    </message>
    <message>
        <source>%1 (не скопирован с %2: %3)</source>
        <translation>%1 (not copied since %2: %3)</translation>
    </message>
    <message>
        <source>общая папка не ответила за %1 с</source>
        <translation>the shared folder did not answer within %1 s</translation>
    </message>
    <message>
        <source>программа закрыта до конца копирования</source>
        <translation>the program was closed before the copy finished</translation>
    </message>
    <message>
        <source>Файл «%1» — журнал опытов на экране; выберите другое имя.</source>
        <translation>The file “%1” is a trial journal on show; choose another name.</translation>
    </message>
    <message>
        <source>лишний опыт: у испытуемого (серии) %1 шаг %2 уже прошёл все свои %3 опытов</source>
        <translation>extra trial: subject (series) %1 has had all %3 trials of step %2 already</translation>
    </message>
    <message>
        <source>порядок экспозиций</source>
        <translation>order of exposures</translation>
    </message>
    <message>
        <source>разные методы (%1 и %2); журналы адаптивного метода объединяются только между собой</source>
        <translation>different methods (%1 and %2); journals of the adaptive method merge only with each other</translation>
    </message>
</context>
<context>
    <name>ParameterReader</name>
    <message>
        <source>Размер символа некорректен.</source>
        <translation>The symbol size is invalid.</translation>
    </message>
    <message>
        <source>Минимальная экспозиция некорректна.</source>
        <translation>The minimum exposure is invalid.</translation>
    </message>
    <message>
        <source>Максимальная экспозиция некорректна.</source>
        <translation>The maximum exposure is invalid.</translation>
    </message>
    <message>
        <source>Соотношение экспозиций некорректно.</source>
        <translation>The minimum exposure exceeds the maximum.</translation>
    </message>
    <message>
        <source>Количество опытов некорректно.</source>
        <translation>The number of trials is invalid.</translation>
    </message>
    <message>
        <source>Набор символов некорректен.</source>
        <translation>The symbol set is invalid.</translation>
    </message>
    <message>
        <source>Тип формуляра некорректен.</source>
        <translation>The layout is invalid.</translation>
    </message>
    <message>
        <source>Число символов некорректно.</source>
        <translation>The number of symbols is invalid.</translation>
    </message>
    <message>
        <source>Доверительная вероятность некорректна.</source>
        <translation>The confidence level is invalid.</translation>
    </message>
    <message>
        <source>Цвет фона совпадает с цветом окна.</source>
        <translation>The background colour is the same as the window colour.</translation>
    </message>
    <message>
        <source>Выберете хотя бы одно окно.</source>
        <translation>Choose at least one window.</translation>
    </message>
    <message>
        <source>Слишком много больших символов.</source>
        <translation>Too many large symbols.</translation>
    </message>
</context>
<context>
    <name>ParameterTables</name>
    <message>
        <source>Цифры</source>
        <translation>Digits</translation>
    </message>
    <message>
        <source>Буквы</source>
        <translation>Letters</translation>
    </message>
    <message>
        <source>Циф. и бук.</source>
        <translation>Dig. &amp; let.</translation>
    </message>
    <message>
        <source>Все символы</source>
        <translation>All symbols</translation>
    </message>
    <message>
        <source>Матрица</source>
        <translation>Matrix</translation>
    </message>
    <message>
        <source>Крест</source>
        <translation>Cross</translation>
    </message>
    <message>
        <source>Строка</source>
        <translation>Row</translation>
    </message>
    <message>
        <source>Столбец</source>
        <translation>Column</translation>
    </message>
</context>
<context>
    <name>ParametersPanel</name>
    <message>
        <source> Параменры эксперимента </source>
        <translation> Experiment parameters </translation>
    </message>
    <message>
        <source>Размер символа</source>
        <translation>Symbol size</translation>
    </message>
    <message>
        <source>Экспозиция min</source>
        <translation>Exposure min</translation>
    </message>
    <message>
        <source>Экспозиция max</source>
        <translation>Exposure max</translation>
    </message>
    <message>
        <source>Количество опытов</source>
        <translation>Number of trials</translation>
    </message>
    <message>
        <source>Набор символов</source>
        <translation>Symbol set</translation>
    </message>
    <message>
        <source>Тип формуляра</source>
        <translation>Layout</translation>
    </message>
    <message>
        <source>Число символов</source>
        <translation>Symbols</translation>
    </message>
    <message>
        <source>Доверит. вероятность</source>
        <translation>Confidence level</translation>
    </message>
    <message>
        <source> Цвета </source>
        <translation> Colours </translation>
    </message>
    <message>
        <source> Количество окон </source>
        <translation> Windows </translation>
    </message>
    <message>
        <source>Далее</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>Назад</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Фона</source>
        <translation>Bkgd</translation>
    </message>
    <message>
        <source>Окна</source>
        <translation>Wnd</translation>
    </message>
    <message>
        <source>Символа</source>
        <translation>Symbol</translation>
    </message>
    <message>
        <source>Настроить</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>Настроить цвет фона</source>
        <translation>Set the background colour</translation>
    </message>
    <message>
        <source>Настроить цвет окна</source>
        <translation>Set the window colour</translation>
    </message>
    <message>
        <source>Настроить цвет символа</source>
        <translation>Set the symbol colour</translation>
    </message>
    <message>
        <source>Окно вверху слева</source>
        <translation>Window at the top left</translation>
    </message>
    <message>
        <source>Окно вверху справа</source>
        <translation>Window at the top right</translation>
    </message>
    <message>
        <source>Окно в центре</source>
        <translation>Window in the centre</translation>
    </message>
    <message>
        <source>Окно внизу слева</source>
        <translation>Window at the bottom left</translation>
    </message>
    <message>
        <source>Окно внизу справа</source>
        <translation>Window at the bottom right</translation>
    </message>
</context>
<context>
    <name>QuestionStrip</name>
    <message>
        <source>Да</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Нет</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Провести опыт ?</source>
        <translation>Run the trial?</translation>
    </message>
    <message>
        <source>Другой человек ?</source>
        <translation>Next subject?</translation>
    </message>
    <message>
        <source>Введите увиденое</source>
        <translation>Type what you saw</translation>
    </message>
    <message>
        <source>Показать график ?</source>
        <translation>Show the graph?</translation>
    </message>
    <message>
        <source>Сравнить людей :</source>
        <translation>Compare subjects:</translation>
    </message>
    <message>
        <source>и</source>
        <translation>+</translation>
    </message>
    <message>
        <source>Сравнить людей: первый номер</source>
        <translation>Compare subjects: first number</translation>
    </message>
    <message>
        <source>Сравнить людей: второй номер</source>
        <translation>Compare subjects: second number</translation>
    </message>
    <message>
        <source>График</source>
        <translation>Graph</translation>
    </message>
</context>
<context>
    <name>Report</name>
    <message>
        <source>Экспозиция наименьшая, мс</source>
        <translation>Shortest exposure, ms</translation>
    </message>
    <message>
        <source>Экспозиция наибольшая, мс</source>
        <translation>Longest exposure, ms</translation>
    </message>
    <message>
        <source>t50 кривой группы</source>
        <translation>t50 of the group curve</translation>
    </message>
    <message>
        <source>t75 кривой группы</source>
        <translation>t75 of the group curve</translation>
    </message>
    <message>
        <source>Кривая группы — ответы всех %1 испытуемых, сложенные по экспозициям и аппроксимированные как одна серия.</source>
        <translation>The group curve: the answers of all %1 subjects, added up per exposure and fitted as one series.</translation>
    </message>
    <message>
        <source>Кривая группы не строится: у испытуемых разная вероятность угадывания (разные наборы или число символов), и их ответы нельзя складывать.</source>
        <translation>No group curve: the subjects have different guess rates (different symbol sets or symbol counts), so their answers cannot be added up.</translation>
    </message>
    <message>
        <source>Медиана t50 испытуемых</source>
        <translation>Median of the subjects’ t50</translation>
    </message>
    <message>
        <source>Квартили t50 испытуемых</source>
        <translation>Quartiles of the subjects’ t50</translation>
    </message>
    <message>
        <source>%1 и %2 мс</source>
        <translation>%1 and %2 ms</translation>
    </message>
    <message>
        <source>оценка невозможна</source>
        <translation>cannot be estimated</translation>
    </message>
    <message>
        <source>Медиана и квартили — по %1 из %2 испытуемых, чей t50 лежит внутри их экспозиций; квантиль уровня p — линейная интерполяция между упорядоченными значениями в точке (n − 1)·p.</source>
        <translation>Median and quartiles from %1 of %2 subjects whose t50 lies within their exposures; the quantile at level p is the linear interpolation between the ordered values at (n − 1)·p.</translation>
    </message>
    <message>
        <source>Кривая группы: доли правильных ответов всех испытуемых вместе (точки) и их аппроксимация (линия).</source>
        <translation>The group curve: the shares of right answers of all subjects together (points) and their fit (line).</translation>
    </message>
    <message>
        <source>t, мс</source>
        <translation>t, ms</translation>
    </message>
    <message>
        <source>P(t)</source>
        <translation>P(t)</translation>
    </message>
    <message>
        <source>в срок</source>
        <translation>on time</translation>
    </message>
    <message>
        <source>пропущен кадр</source>
        <translation>frame missed</translation>
    </message>
    <message>
        <source>с опозданием</source>
        <translation>late</translation>
    </message>
    <message>
        <source>окно не видно</source>
        <translation>window not visible</translation>
    </message>
    <message>
        <source>потеряна связь с дисплеем</source>
        <translation>display connection lost</translation>
    </message>
    <message>
        <source>Номер опыта: </source>
        <translation>Run number: </translation>
    </message>
    <message>
        <source>Вывод по группе</source>
        <translation>Conclusion for the group</translation>
    </message>
    <message>
        <source>Показатель</source>
        <translation>Figure</translation>
    </message>
    <message>
        <source>Значение</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>по кадрам</source>
        <translation>frame-locked</translation>
    </message>
    <message>
        <source>по таймеру</source>
        <translation>timed</translation>
    </message>
</context>
<context>
    <name>ReportBuilder</name>
    <message>
        <source>Размер символа</source>
        <translation>Symbol size</translation>
    </message>
    <message>
        <source>Количество опытов</source>
        <translation>Number of trials</translation>
    </message>
    <message>
        <source>Набор символов</source>
        <translation>Symbol set</translation>
    </message>
    <message>
        <source>Тип формуляра</source>
        <translation>Layout</translation>
    </message>
    <message>
        <source>Число символов</source>
        <translation>Number of symbols</translation>
    </message>
    <message>
        <source>Доверит. вероятность</source>
        <translation>Confidence level</translation>
    </message>
    <message>
        <source>Цвет фона / окна / символа</source>
        <translation>Colour of background / window / symbol</translation>
    </message>
    <message>
        <source>Окна</source>
        <translation>Windows</translation>
    </message>
    <message>
        <source>групповая</source>
        <translation>group</translation>
    </message>
    <message>
        <source>индивидуальная</source>
        <translation>individual</translation>
    </message>
    <message>
        <source>Все испытуемые</source>
        <translation>All subjects</translation>
    </message>
    <message>
        <source>Набор %1</source>
        <translation>Set %1</translation>
    </message>
    <message>
        <source>Серия </source>
        <translation>Series </translation>
    </message>
    <message>
        <source>Испытуемый %1 (чёрные точки).</source>
        <translation>Subject %1 (black dots).</translation>
    </message>
    <message>
        <source>Испытуемые %1 (чёрные точки) и %2 (белые точки).</source>
        <translation>Subjects %1 (black dots) and %2 (white dots).</translation>
    </message>
    <message>
        <source>Серия I (чёрные точки).</source>
        <translation>Series I (black dots).</translation>
    </message>
    <message>
        <source>Серия I (чёрные точки) и серия II (белые точки).</source>
        <translation>Series I (black dots) and series II (white dots).</translation>
    </message>
    <message>
        <source>группа</source>
        <translation>group</translation>
    </message>
    <message>
        <source>серия </source>
        <translation>series </translation>
    </message>
</context>
<context>
    <name>ReportFits</name>
    <message>
        <source> Линия — аппроксимация.</source>
        <translation> The line is the fit.</translation>
    </message>
    <message>
        <source> Сплошная и штриховая линии — их аппроксимации.</source>
        <translation> The solid and dashed lines are their fits.</translation>
    </message>
    <message>
        <source> мс</source>
        <translation> ms</translation>
    </message>
    <message>
        <source>%1: испытаний по экспозициям: %2</source>
        <translation>%1: trials per exposure: %2</translation>
    </message>
    <message>
        <source>Испытуемый %1</source>
        <translation>Subject %1</translation>
    </message>
    <message>
        <source>Серия %1</source>
        <translation>Series %1</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>ReportSave</name>
    <message>
        <source>Сохранить отчёт</source>
        <translation>Save the report</translation>
    </message>
    <message>
        <source>Отчёт PDF (*.pdf)</source>
        <translation>PDF report (*.pdf)</translation>
    </message>
    <message>
        <source>Сохранить отчёт…</source>
        <translation>Save the report…</translation>
    </message>
</context>
<context>
    <name>ReportSheet</name>
    <message>
        <source> · стр. %1</source>
        <translation> · page %1</translation>
    </message>
</context>
<context>
    <name>ReportWriter</name>
    <message>
        <source> Гц</source>
        <translation> Hz</translation>
    </message>
    <message>
        <source>Серия </source>
        <translation>Series </translation>
    </message>
    <message>
        <source>Испытуемый</source>
        <translation>Subject</translation>
    </message>
    <message>
        <source>путь</source>
        <translation>path</translation>
    </message>
    <message>
        <source>частота кадров</source>
        <translation>frame rate</translation>
    </message>
    <message>
        <source>Параметр</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>Фамилия, имя:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Группа:</source>
        <translation>Class:</translation>
    </message>
    <message>
        <source>Восприятие зрительной информации: отчёт о работе</source>
        <translation>Visual information perception: lab report</translation>
    </message>
    <message>
        <source>Опыт</source>
        <translation>Experiment</translation>
    </message>
    <message>
        <source>Форма опыта: </source>
        <translation>Experiment form: </translation>
    </message>
    <message>
        <source>Дата и время: </source>
        <translation>Date and time: </translation>
    </message>
    <message>
        <source>Записи опыта: </source>
        <translation>Records of the experiment: </translation>
    </message>
    <message>
        <source>Записи опытов: </source>
        <translation>Records of the experiments: </translation>
    </message>
    <message>
        <source>Параметры</source>
        <translation>Parameters</translation>
    </message>
    <message>
        <source>Результаты: вероятность правильного опознания P(t)</source>
        <translation>Results: probability of correct recognition P(t)</translation>
    </message>
    <message>
        <source>Вывод</source>
        <translation>Conclusion</translation>
    </message>
    <message>
        <source>Сравнение кривых</source>
        <translation>Comparison of the curves</translation>
    </message>
    <message>
        <source>График</source>
        <translation>Graph</translation>
    </message>
    <message>
        <source>Аппроксимация: ψ(t) = γ + (1 − γ − λ)·Φ((ln t − μ)/σ)</source>
        <translation>Fit: ψ(t) = γ + (1 − γ − λ)·Φ((ln t − μ)/σ)</translation>
    </message>
    <message>
        <source>Экспозиции на экране</source>
        <translation>Exposures on the screen</translation>
    </message>
    <message>
        <source>Не удалось сохранить отчёт %1.</source>
        <translation>Could not save the report %1.</translation>
    </message>
    <message>
        <source>Восприятие зрительной информации</source>
        <translation>Visual information perception</translation>
    </message>
    <message>
        <source> · опыт </source>
        <translation> · experiment </translation>
    </message>
</context>
<context>
    <name>ResultsFit</name>
    <message>
        <source>Показать аппроксимацию</source>
        <translation>Show the fit</translation>
    </message>
    <message>
        <source>Аппроксимация…</source>
        <translation>Fit…</translation>
    </message>
    <message>
        <source>Аппроксимация</source>
        <translation>Fit</translation>
    </message>
    <message>
        <source>Величина</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>Значение</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Сохранить…</source>
        <translation>Save…</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Испытуемый %1</source>
        <translation>Subject %1</translation>
    </message>
    <message>
        <source>Серия %1</source>
        <translation>Series %1</translation>
    </message>
    <message>
        <source>Серии I и II: кривые сравнены</source>
        <translation>Series I and II: the curves compared</translation>
    </message>
    <message>
        <source>Испытуемые %1 и %2: кривые сравнены</source>
        <translation>Subjects %1 and %2: curves compared</translation>
    </message>
</context>
<context>
    <name>ResultsPanel</name>
    <message>
        <source>Таблица результатов</source>
        <translation>Results table</translation>
    </message>
    <message>
        <source>Копировать</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Сохранить…</source>
        <translation>Save…</translation>
    </message>
    <message>
        <source>Открыть папку записей</source>
        <translation>Open the records folder</translation>
    </message>
    <message>
        <source>Копировать график</source>
        <translation>Copy the graph</translation>
    </message>
    <message>
        <source>Сохранить график…</source>
        <translation>Save the graph…</translation>
    </message>
    <message>
        <source>Записи из файла:
</source>
        <translation>Records from the file:
</translation>
    </message>
    <message>
        <source>Записи из файлов:
</source>
        <translation>Records from the files:
</translation>
    </message>
</context>
<context>
    <name>ResultsSave</name>
    <message>
        <source>Не удалось сохранить файл %1.</source>
        <translation>Could not save the file %1.</translation>
    </message>
    <message>
        <source>Сохранить таблицу</source>
        <translation>Save the table</translation>
    </message>
    <message>
        <source>Таблица CSV (*.csv)</source>
        <translation>CSV table (*.csv)</translation>
    </message>
    <message>
        <source>Сохранить аппроксимацию</source>
        <translation>Save the fit</translation>
    </message>
    <message>
        <source>Сохранить график</source>
        <translation>Save the graph</translation>
    </message>
    <message>
        <source>Изображение PNG (*.png)</source>
        <translation>PNG image (*.png)</translation>
    </message>
    <message>
        <source>Рисунок SVG (*.svg)</source>
        <translation>SVG drawing (*.svg)</translation>
    </message>
</context>
<context>
    <name>Scoring</name>
    <message>
        <source>ПРАВИЛЬНО</source>
        <translation>RIGHT</translation>
    </message>
    <message>
        <source>НЕПРАВИЛЬНО</source>
        <translation>WRONG</translation>
    </message>
</context>
<context>
    <name>TfmForm</name>
    <message>
        <source>Эргономическое исследование восприятия  человеком зрительной информации.</source>
        <translation>Ergonomic study of how people perceive visual information.</translation>
    </message>
    <message>
        <source>Открыть записи…</source>
        <translation>Open records…</translation>
    </message>
    <message>
        <source>Сохранить записи…</source>
        <translation>Save records…</translation>
    </message>
    <message>
        <source>Метод</source>
        <translation>Method</translation>
    </message>
    <message>
        <source>Длина серии…</source>
        <translation>Series length…</translation>
    </message>
    <message>
        <source>Длина серии</source>
        <translation>Series length</translation>
    </message>
    <message>
        <source>Опытов в серии адаптивного метода (от %1 до %2):</source>
        <translation>Trials in a series of the adaptive method (%1 to %2):</translation>
    </message>
</context>
<context>
    <name>TimingCheck</name>
    <message>
        <source>в пределах половины кадра (%1 мс) от своего числа кадров</source>
        <translation>within half a frame (%1 ms) of its target frames</translation>
    </message>
    <message>
        <source>в пределах %1 мс от номинальной длительности</source>
        <translation>within %1 ms of its nominal length</translation>
    </message>
    <message>
        <source>итог: ПРОЙДЕНА: экспозиций: %1, каждая %2</source>
        <translation>verdict: PASSED: %1 exposures, each %2</translation>
    </message>
    <message>
        <source>итог: НЕ ПРОЙДЕНА: не показано ни одной экспозиции</source>
        <translation>verdict: FAILED: no exposure was shown</translation>
    </message>
    <message>
        <source>итог: НЕ ПРОЙДЕНА: вне допуска %1 из %2 экспозиций (каждая должна быть %3)</source>
        <translation>verdict: FAILED: %1 of %2 exposures missed their bound (each should be %3)</translation>
    </message>
    <message>
        <source>; привязка к кадрам потеряна во время проверки</source>
        <translation>; frame lock was given up during the check</translation>
    </message>
    <message>
        <source>экран: X-сервер «%1» %2, %3; композитный менеджер (_NET_WM_CM_S0): %4</source>
        <translation>display: X server &quot;%1&quot; %2, %3; compositing manager (_NET_WM_CM_S0): %4</translation>
    </message>
    <message>
        <source>не Xwayland</source>
        <translation>not Xwayland</translation>
    </message>
    <message>
        <source>владелец — %1</source>
        <translation>owned by %1</translation>
    </message>
    <message>
        <source>нет</source>
        <translation>none</translation>
    </message>
    <message>
        <source>экран: не X11 (платформа Qt %1): экспозиции выводятся средствами Qt</source>
        <translation>display: not X11 (Qt platform %1): exposures go through the toolkit</translation>
    </message>
    <message>
        <source>путь: по кадрам, %1 Гц (%2 мс на кадр)</source>
        <translation>path: frame-locked at %1 Hz (%2 ms a frame)</translation>
    </message>
    <message>
        <source>путь: по таймеру (нет вывода по кадрам с известной частотой обновления)</source>
        <translation>path: timed (no frame-locked presentation with a reported refresh rate)</translation>
    </message>
    <message>
        <source>шаг</source>
        <translation>step</translation>
    </message>
    <message>
        <source>номинал</source>
        <translation>nominal</translation>
    </message>
    <message>
        <source>кадры</source>
        <translation>frames</translation>
    </message>
    <message>
        <source>медиана мс</source>
        <translation>median ms</translation>
    </message>
    <message>
        <source>худшая мс</source>
        <translation>worst ms</translation>
    </message>
    <message>
        <source>промахи</source>
        <translation>missed</translation>
    </message>
    <message>
        <source>мс</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>PERCEPTION_EXPOSURE_PATH=%1 — не frame-locked и не timed; путь выбирается как обычно</source>
        <translation>PERCEPTION_EXPOSURE_PATH=%1 is neither frame-locked nor timed; the path is chosen as usual</translation>
    </message>
    <message>
        <source>серия не началась</source>
        <translation>the series did not start</translation>
    </message>
    <message>
        <source>экспозиция шага %1 не закончилась</source>
        <translation>an exposure of step %1 did not end</translation>
    </message>
    <message>
        <source>окно не появилось на экране</source>
        <translation>the window did not appear on the display</translation>
    </message>
    <message numerus="yes">
        <source>perception --check-timing: экспозиций каждого шага: %n, от 55 до 990 мс</source>
        <translation>
            <numerusform>perception --check-timing: %n exposure of each step, 55 to 990 ms</numerusform>
            <numerusform>perception --check-timing: %n exposures of each step, 55 to 990 ms</numerusform>
        </translation>
    </message>
    <message>
        <source>итог: НЕ ПРОЙДЕНА: проверка остановилась до последней экспозиции</source>
        <translation>verdict: FAILED: the check stopped before its last exposure</translation>
    </message>
</context>
<context>
    <name>TrialJournal</name>
    <message>
        <source>Журнал опыта не записан: %1. Результаты можно сохранить из таблицы.</source>
        <translation>The trial journal was not written: %1. The results can be saved from the table.</translation>
    </message>
</context>
<context>
    <name>WorkArea</name>
    <message>
        <source> Рабочая зона </source>
        <translation> Work area </translation>
    </message>
    <message>
        <source>Изображение рабочей зоны</source>
        <translation>Picture of the work area</translation>
    </message>
</context>
<context>
    <name>WorkAreaPicture</name>
    <message>
        <source>Слабо похоже на целое. Вы не находите?</source>
        <translation>That hardly looks like a whole number, does it?</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Восприятие зрительной информации</source>
        <translation>Visual information perception</translation>
    </message>
</context>
</TS>
