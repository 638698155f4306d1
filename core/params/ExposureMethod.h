#pragma once

#include "params/ExperimentParameters.h"

#include <QString>

#include <optional>

// How a method is named: in the files and the administrator's settings
// ("ascending", "random", "adaptive"), and to people.

QString MethodKey(ExposureMethod method);
// None for any other text.
std::optional<ExposureMethod> MethodOfKey(const QString& key);

// "по возрастанию", "в случайном порядке", "адаптивный (QUEST+)".
QString MethodName(ExposureMethod method);
// "Порядок экспозиций: в случайном порядке", the line the fit window and the
// report give the method.
QString MethodLine(ExposureMethod method);
// The same line naming what is given ("по возрастанию (1, 3), …").
QString MethodLine(const QString& methods);

// What the lab's administrator fixed in the configuration file of the
// collection folder (CollectionFolder()):
//   [experiment]
//   method=ascending|random|adaptive   the method every experiment starts with
//   choose=false              the operator is offered no other
//   adaptive_trials=N         the adaptive method's series length, 20..400
// A value missing or not understood leaves the default (ascending, a choice,
// 90 trials).
struct MethodSettings {
    ExposureMethod method = ExposureMethod::Ascending;
    bool choose = true;
    int adaptiveTrials = kDefaultAdaptiveTrials;
    bool operator==(const MethodSettings&) const = default;
};
MethodSettings ExperimentMethodSettings();

// An adaptive series' length as typed (the settings, the dialog, a file's
// column): a whole number from kMinAdaptiveTrials to kMaxAdaptiveTrials;
// none otherwise.
std::optional<int> AdaptiveTrialsOf(const QString& text);
