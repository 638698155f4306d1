#pragma once

#include "platform/Seams.h"

#include <QStringList>

#include <functional>

// The seams with a save dialog that never answers a file of the journals
// `journals` lists when asked (either file of each, wherever the name
// leads): such a name is refused with a message and taken as cancelled, so
// every save of the window goes through this one check.
Seams GuardingJournals(Seams seams, std::function<QStringList()> journals);
