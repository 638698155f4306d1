#pragma once

#include "trial/AnswerCount.h"

class TfmForm;

// Scoring of the subject's answer and the advance through trials, exposure
// steps and subjects. Only the key path announces the end of a subject.
void ScoreAnswer(TfmForm& f, bool announce);
void btOk5Click(TfmForm& f);
void OnKeyDown(TfmForm& f, int key);
