#pragma once
// The about box, shown modally. A plain box with the version title until the program's own about
// dialog is built.

class QWidget;

void ShowAboutBox(QWidget* owner);
