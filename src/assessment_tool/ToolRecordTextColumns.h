#pragma once

class QWidget;

// Keeps the tool's record boxes (the header, the demographic, classification
// and medical tabs) within the columns they are saved to.
void limitToolRecordBoxes(QWidget* window);
