#pragma once

class QAbstractScrollArea;

// Makes the mouse wheel scroll `area` over its fields: a combo box, spin box, date or time edit
// or slider inside it takes the wheel only while it has the keyboard focus (the wheel no longer
// gives it the focus); otherwise the wheel scrolls the area, so rolling through a form never
// changes a setting. Covers fields added to the area later. The guard lives as long as the area.
void scrollFormsWithTheWheel(QAbstractScrollArea *area);
