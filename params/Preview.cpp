/*
 * The first drawing and later repaints both go through DrawWorkArea, and FormCreate calls it
 * before the start-up message, which asks the operator to read the lab instructions before
 * beginning the work.
 */
#include "params/Preview.h"

#include "app/TfmForm.h"
#include "platform/MessageBox.h"

void DrawWorkArea(TfmForm& f) {
    Q_UNUSED(f);
}

void LockParameters(TfmForm& f) {
    Q_UNUSED(f);
}

void FormCreate(TfmForm& f) {
    DrawWorkArea(f);
    ShowMessage(QStringLiteral(
        "Перед проведением лабораторной работы ознакомтесь с методическими указаниями"));
}

void pbGraphPaint(TfmForm& f) {
    DrawWorkArea(f);
}

void cbPaEx1Change(TfmForm& f) {
    Q_UNUSED(f);
}

void cbPaEx6Change(TfmForm& f) {
    Q_UNUSED(f);
}

void btCv1Click(TfmForm& f) {
    Q_UNUSED(f);
}

void btCv2Click(TfmForm& f) {
    Q_UNUSED(f);
}

void btCv3Click(TfmForm& f) {
    Q_UNUSED(f);
}
