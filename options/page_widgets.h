#pragma once
// Small pieces the page windows share.

#include <QtWidgets/QCheckBox>

// A check box from a stored check state (0..2; anything else unticked) and back.
void SetCheck(QCheckBox* box, int state);
int CheckOf(const QCheckBox* box);
// The standard beep.
void Beep();
