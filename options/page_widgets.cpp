/*
 * Translates between the stored check numbers and Qt's check states, in both directions, and
 * sounds the standard beep.
 */
#include "options/page_widgets.h"

#include <QtWidgets/QApplication>

#include "options/option_values.h"

// Stored states are 0 unticked, 1 ticked, 2 indeterminate; Qt numbers the last two the other way.
void SetCheck(QCheckBox* box, int state) {
    switch (CheckState(state)) {
        case 1:
            box->setCheckState(Qt::Checked);
            break;
        case 2:
            // Tristate also lets the user click back to the half-ticked state after leaving it.
            box->setTristate(true);
            box->setCheckState(Qt::PartiallyChecked);
            break;
        default:
            box->setCheckState(Qt::Unchecked);
            break;
    }
}

int CheckOf(const QCheckBox* box) {
    switch (box->checkState()) {
        case Qt::Checked:
            return 1;
        case Qt::PartiallyChecked:
            return 2;
        default:
            return 0;
    }
}

void Beep() { QApplication::beep(); }
