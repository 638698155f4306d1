#pragma once

#include <QString>

// One value of the lab's system-wide settings, set by its administrator in
// /etc/xdg/perception/perception.conf (in the first of $XDG_CONFIG_DIRS where
// that is set); `key` is "section/name", e.g. "journal/collect". Trimmed;
// empty when none is set.
QString LabSetting(const QString& key);
