#pragma once

class QWidget;

// Keeps the adult findings panel's boxes within the columns they are saved to:
// its findings and interventions, and the "others" boxes of its rating pages.
void limitAdultFindingsBoxes(QWidget* panel);
void limitAdultOthersBoxes(QWidget* panel);
