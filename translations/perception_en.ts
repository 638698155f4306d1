<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>ComparisonTest</name>
    <message>
        <source>Изменение исследовавшихся в работе параметров предъявления информации (в I и во II сериях) не привило к существенным изменениям  вероятности правильного опознания информации. Кривые принадлежат к одной генеральной совокупности.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Изменение исследовавшихся в работе параметров предъявления информации (в I и во II сериях) привило к существенным изменениям  вероятности правильного опознания информации. Кривые не принадлежат к одной генеральной совокупности.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ExperimentController</name>
    <message>
        <source>Перед проведением лабораторной работы ознакомтесь с методическими указаниями</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Испытание человека завершено.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Первая серия завершена.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Некорректные номера испытуемых.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FitText</name>
    <message>
        <source>95 %: от %1 до %2 мс</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>меньше трёх экспозиций с опытами</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>одна и та же доля правильных ответов на всех экспозициях</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>оценка невозможна</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>порог ниже %1 мс</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>порог выше %1 мс</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> мс</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Аппроксимация</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>оценка невозможна: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>μ (ln t, t в мс)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>λ (доля промахов)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>γ (угадывание)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 ниже, %2 выше</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ресэмплы вне %1–%2 мс</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>t50: %1; t75: %2 (из %3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Девианс</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Разность t50 (%1 − %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Одна кривая против двух</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, 95 %: от %1 до %2 мс</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FormPanel</name>
    <message>
        <source> Форма эксперимента </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Далее</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Выход</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Индивидуальная</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Групповая</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>JournalFiles</name>
    <message>
        <source>Открыть записи</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Журналы опытов (*.csv)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Все файлы (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сохранить записи</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Журнал опытов CSV (*.csv)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Не удалось сохранить записи: %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>JournalTexts</name>
    <message>
        <source>файл не читается (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>это не журнал опытов</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>нет строки заголовка с именами столбцов</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>в заголовке нет столбца «%1»</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>кавычки ячейки нарушены</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>кавычка ячейки, открытая в этой строке, не закрыта до конца строки</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>текст строки не в кодировке UTF-8</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>столбец «%1» в заголовке дважды</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ячейка длиннее %1 байт</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>строка длиннее %1 байт</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>в строке %1 ячеек, а в заголовке %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>шаг экспозиции «%1» вне 1..18</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ответ оценён «%1», а не right или wrong</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>в столбце «%1» неверное значение «%2»</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>параметры серии неверны: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>нет строки параметров серии %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>опыт не на своём месте: ожидался испытуемый (серия) %1, шаг %2, опыт %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>форма опыта не совпадает с формой его серии</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>вторая серия проведена не с теми же экспозициями и количеством опытов, что первая (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ни один испытуемый не прошёл все экспозиции</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>первая серия не завершена</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Файл «%1»</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, строка %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Вторая серия не завершена: показана первая серия, без сравнения серий.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Файл «%1», строка %2: строка оборвана (нет конца строки), она не учтена.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Файл «%1»: испытуемый %2 прошёл не все экспозиции, он не учтён.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Объединить можно только журналы групповой формы; файл «%1» — журнал индивидуальной формы.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>В выбранных журналах %1 испытуемых, а таблица вмещает не более 100.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Файлы «%1» и «%2» нельзя объединить: %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Файлы %1 — записи одного и того же опыта; он учтён один раз (по файлу «%2»).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Файлы «%1» и «%2» различаются: %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Не выбрано ни одного журнала.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 мс</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1–%2 мс</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>разные экспозиции (%1 и %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>разное количество опытов (%1 и %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>цвета</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>набор символов</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>тип формуляра</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>размер символа</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>число символов</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>окна</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>доверительная вероятность</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Файл «%1» содержит испытуемых, которые уже есть в файлах %2; каждый учтён один раз.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Файлы, которые не удалось прочитать, не открыты:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Серии I и II различаются: %1; параметры на панели — серии I.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>вероятность угадывания (каждый испытуемый аппроксимирован со своей)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Журнал сохранён на этом компьютере. Копирование будет повторено после следующего испытуемого или серии, при закрытии окна и при следующем запуске программы.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Журнал не скопирован в общую папку «%1»: %2.
Журнал опыта: %3.
%4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Журнал не скопирован в общую папку «%1» при прошлых запусках программы:
%2
%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (не скопирован с %2: %3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>общая папка не ответила за %1 с</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>программа закрыта до конца копирования</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Файл «%1» — журнал опытов на экране; выберите другое имя.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ParameterReader</name>
    <message>
        <source>Размер символа некорректен.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Минимальная экспозиция некорректна.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Максимальная экспозиция некорректна.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Соотношение экспозиций некорректно.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Количество опытов некорректно.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Набор символов некорректен.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Тип формуляра некорректен.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Число символов некорректно.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Доверительная вероятность некорректна.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Цвет фона совпадает с цветом окна.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Выберете хотя бы одно окно.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Слишком много больших символов.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ParametersPanel</name>
    <message>
        <source> Параменры эксперимента </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Размер символа</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Экспозиция min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Экспозиция max</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Количество опытов</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Набор символов</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Тип формуляра</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Число символов</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Доверит. вероятность</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Цвета </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Количество окон </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Далее</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Назад</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Фона</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Окна</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Символа</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Настроить</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Настроить цвет фона</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Настроить цвет окна</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Настроить цвет символа</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Окно вверху слева</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Окно вверху справа</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Окно в центре</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Окно внизу слева</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Окно внизу справа</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QuestionStrip</name>
    <message>
        <source>Да</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Нет</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Провести опыт ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Другой человек ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Введите увиденое</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Показать график ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сравнить людей :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>и</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сравнить людей: первый номер</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сравнить людей: второй номер</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>График</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReportBuilder</name>
    <message>
        <source>Размер символа</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Экспозиция min, мс</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Экспозиция max, мс</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Количество опытов</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Набор символов</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Тип формуляра</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Число символов</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Доверит. вероятность</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Цвет фона / окна / символа</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Окна</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>групповая</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>индивидуальная</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Все испытуемые</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Набор %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Серия </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Испытуемый %1 (чёрные точки).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Испытуемые %1 (чёрные точки) и %2 (белые точки).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Серия I (чёрные точки).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Серия I (чёрные точки) и серия II (белые точки).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>группа</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>серия </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReportFits</name>
    <message>
        <source> Линия — аппроксимация.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Сплошная и штриховая линии — их аппроксимации.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReportSave</name>
    <message>
        <source>Сохранить отчёт</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Отчёт PDF (*.pdf)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сохранить отчёт…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReportSheet</name>
    <message>
        <source> · стр. %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReportWriter</name>
    <message>
        <source> Гц</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Серия </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Испытуемый</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>путь</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>частота кадров</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Параметр</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Фамилия, имя:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Группа:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Восприятие зрительной информации: отчёт о работе</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Опыт</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Форма опыта: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Дата и время: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Опыт (run id): </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Записи опыта: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Записи опытов: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Параметры</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Результаты: вероятность правильного опознания P(t)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Вывод</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сравнение кривых</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>График</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Аппроксимация: ψ(t) = γ + (1 − γ − λ)·Φ((ln t − μ)/σ)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Экспозиции на экране</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>по кадрам (frame-locked)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>по таймеру (timed)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Не удалось сохранить отчёт %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Восприятие зрительной информации</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> · опыт </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ResultsFit</name>
    <message>
        <source>Показать аппроксимацию</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Аппроксимация…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Аппроксимация</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Величина</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Значение</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сохранить…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Испытуемый %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Серия %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Серии I и II: кривые сравнены</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ResultsPanel</name>
    <message>
        <source>Таблица результатов</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Копировать</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сохранить…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Открыть папку записей</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Копировать график</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сохранить график…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Записи из файла:
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Записи из файлов:
</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ResultsSave</name>
    <message>
        <source>Не удалось сохранить файл %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сохранить таблицу</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Таблица CSV (*.csv)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сохранить аппроксимацию</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сохранить график</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Изображение PNG (*.png)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Рисунок SVG (*.svg)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Scoring</name>
    <message>
        <source>ПРАВИЛЬНО</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>НЕПРАВИЛЬНО</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TfmForm</name>
    <message>
        <source>Эргономическое исследование восприятия  человеком зрительной информации.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Открыть записи…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сохранить записи…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TrialJournal</name>
    <message>
        <source>Журнал опыта не записан: %1. Результаты можно сохранить из таблицы.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WorkArea</name>
    <message>
        <source> Рабочая зона </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Изображение рабочей зоны</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WorkAreaPicture</name>
    <message>
        <source>Слабо похоже на целое. Вы не находите?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Восприятие зрительной информации</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
