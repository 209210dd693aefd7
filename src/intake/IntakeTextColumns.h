#pragma once

class QWidget;

// Keeps the intake sheet's boxes within the columns they are saved to.
void limitIntakeSheetBoxes(QWidget* window);
