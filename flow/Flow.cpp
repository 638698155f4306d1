#include "flow/Flow.h"

#include "app/TfmForm.h"

void FinishSeries(TfmForm& f) {
    Q_UNUSED(f);
}
void btClose3Click(TfmForm& f) {
    Q_UNUSED(f);
}
void lbOk4Click(TfmForm& f) {
    Q_UNUSED(f);
}
void btClose4Click(TfmForm& f) {
    Q_UNUSED(f);
}
void btOk6Click(TfmForm& f) {
    Q_UNUSED(f);
}
void btClose6Click(TfmForm& f) {
    Q_UNUSED(f);
}
void btOk7Click(TfmForm& f) {
    Q_UNUSED(f);
}
void btOk8Click(TfmForm& f) {
    Q_UNUSED(f);
}
