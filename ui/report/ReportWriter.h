#pragma once

#include "report/ReportContent.h"

#include <QString>

#include <optional>

// The lab report as a PDF on A4, its text selectable and searchable. An
// existing file at the path is replaced whole, or left as it was when the
// report cannot be written. The error text names the file; none when written.
std::optional<QString> WriteReport(const ReportContent& content, const QString& path);

// A number as the report writes it: fixed decimals, the regional separator
// (as the window's table writes its shares).
QString ReportNumber(double value, int decimals);
// The exposure path as the report names it ("по кадрам", "по таймеру").
QString ExposurePathText(const QString& journalPath);
