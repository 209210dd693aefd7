#pragma once

#include <QString>

class QWidget;

// The elderly questionnaire of the assessment tool: sixteen pages "A" to "P"
// (fifteen of questions and the assessment statement), a menu of sixteen
// labels beside them, and how each page's answers are packed into the one
// text it is stored as. The tool window drives the pages (frmAssesmentTool).
namespace ElderlyPages {

constexpr int PageCount = 16;
constexpr int StatementPage = 16;

// Builds the tab: the menu frame with lblATElderMenu(0..15) and the tab
// control tabATElder with its sixteen pages. The pages hold their questions
// (each page's boxes, its Save button cmSaveText(n), the scrolling frames
// fraCont(0..4) and their scroll bars), or RoomOnly: they are empty but take
// the room the questions take, so the window is laid out as with them. No
// handler is connected.
enum Questions { WithQuestions, RoomOnly };
QWidget* build(Questions questions);
// Builds the questions into the pages of a tab built RoomOnly.
void buildQuestions(QWidget* tab);

// The menu caption of page n (1 to 16).
QString menuCaption(int n);

// The scroll bar that moves content frame i, or an empty text when it does not scroll.
QString scrollBarOf(int frame);

// Page n's answers as stored: pages 1 to 15 packed ("|" before each value: a
// text box's text, a check box's 0 or 1, page D's option index or nothing),
// page 16 the statement as typed.
QString pack(QWidget* root, int n);
// Puts a stored text back into page n's controls. A missing or unreadable
// value leaves its control as it is.
void show(QWidget* root, int n, const QString& text);

} // namespace ElderlyPages
