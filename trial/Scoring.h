#pragma once

class TfmForm;

// Scoring of the subject's answer and the advance through trials, exposure
// steps and subjects.
void ScoreAnswer(TfmForm& f, bool announce);
void btOk5Click(TfmForm& f);
void OnKeyDown(TfmForm& f, int key);
