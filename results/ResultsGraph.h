#pragma once

#include <cstdint>

class TfmForm;

// The P(t) graph. Subject numbers are 1..100; 101 stands for no subject.
void DrawGraphAxes(TfmForm& f);
void DrawSubjectCurves(TfmForm& f, std::uint8_t First, std::uint8_t Second);
void ShowGraph(TfmForm& f, std::uint8_t First, std::uint8_t Second);
