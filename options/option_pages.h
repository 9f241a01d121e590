#pragma once
// The page windows of the options sheet, each over the value object its pane keeps. Every call
// makes a new page window for this run of the sheet and adds it at the end.

#include <QtGui/QColor>

class COptionsSheet;
class QWidget;
struct CPropListGeneral;
struct CPropListQuality;
struct CPropListColumns;
struct CPropListFiletypes;
struct CPropTree;

void AddOptionPage(COptionsSheet& sheet, CPropListGeneral& values);
void AddOptionPage(COptionsSheet& sheet, CPropListQuality& values);
void AddOptionPage(COptionsSheet& sheet, CPropListColumns& values);
void AddOptionPage(COptionsSheet& sheet, CPropListFiletypes& values);
void AddOptionPage(COptionsSheet& sheet, CPropTree& values);

// Stored colours are 0x00BBGGRR.
QColor QColorFromColorRef(int colorRef);
int ColorRefFromQColor(const QColor& color);
