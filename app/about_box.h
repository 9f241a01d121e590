#pragma once
// The about box, shown modally.

class QWidget;

void ShowAboutBox(QWidget* owner);
