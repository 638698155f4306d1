#pragma once
// Timed exposures: the program, its coarse-timer baseline and the floor take
// turns trial by trial while the photodiode times each; per step and in all,
// the errors and the targets against the floor.

#include "AdaptiveSteps.h"
#include "FloorPresenters.h"
#include "Photodiodes.h"

#include "app/TfmForm.h"

#include <QEventLoop>

#include <cstdint>
#include <vector>

namespace bench {

// "journal": the program with each trial's line written to its journal, as
// an answer writes it, after the blank.
enum class Presenter { Program, ProgramNotRaised, Coarse, Floor, ProgramJournal };

const char* nameOf(Presenter p);

struct Trial {
    double errorMs = 0;   // measured minus nominal
    double edgeGapMs = 0; // the photodiode's gap at the edges
    double ownMs = 0;     // the program's own account of the exposure (0 for the floor)
    double measuredMs = 0;
    // Where the program's time went: how late the blank was written after its
    // deadline, and how long each edge's round trip took.
    double blankLateMs = 0, onsetReplyMs = 0, blankReplyMs = 0;
};

struct Bench {
    TfmForm& f;
    Photodiode& diode;
    FloorPresenter& floor;
    const volatile std::uint32_t* programPixel;
    const volatile std::uint32_t* floorPixel;
    std::uint32_t lit;
    QEventLoop* waiting = nullptr;
    // The steps in one random order (SeriesSteps of a random series) rather
    // than each step's trials in a row.
    bool randomOrder = false;
    // The steps QUEST+ chooses for a simulated observer, trial by trial.
    AdaptiveSteps* adaptive = nullptr;

    Bench(TfmForm& form, Photodiode& d, FloorPresenter& fl, const volatile std::uint32_t* pp,
          const volatile std::uint32_t* fp, std::uint32_t litColour);

    // One exposure of the step by the presenter, seen by the photodiode.
    Trial trial(int step, Presenter who);
};

enum class Load { Idle, Background, Equal };

// Whether a phase met its targets: all of them, and those that judge the
// program against the floor of the same run (the absolute bounds, 0.2 ms on
// the median and 20 x the coarse timer's p95, left out).
struct PhaseVerdict {
    bool met = true;
    bool floorRelativeMet = true;
};

// One phase: warm-up trials, then every step `trials` times for each
// presenter; prints its table and targets.
PhaseVerdict runPhase(Bench& bench, const char* title, Load load, int trials,
                      const std::vector<Presenter>& presenters);

} // namespace bench
