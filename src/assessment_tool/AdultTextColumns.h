#pragma once

class QWidget;

// Keeps the adult findings panel's boxes within the columns they are saved to.
void limitAdultFindingsBoxes(QWidget* panel);
