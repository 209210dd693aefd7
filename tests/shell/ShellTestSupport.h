#pragma once

// What the tests of the main window and the patient list share: a user logged
// on to a scripted connection, fresh windows, rows as the list procedures
// return them, and the mouse gestures the driver has no verb for.

#include "support/FakeConnection.h"
#include "support/LoggedOnSession.h"
#include "support/ModalDriver.h"

#include "platform/ui/Forms.h"
#include "platform/ui/ReportListView.h"
#include "shell/frmListPatient.h"
#include "shell/mdiQEL.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>

namespace shelltest {

// One row of a list procedure's result.
struct PatientRow {
    QString idNum;
    QString hospNum;
    QDateTime admDate;
    QString lastName;
    QString firstName;
    QVariant middleName;  // null: none
    QString room;
    QString qel;
    QString address;
    QVariant dcrDate;      // QDateTime or null
    QVariant billingDate;  // QDateTime or null
    QVariant age;
};

inline Recordset patientRows(const QList<PatientRow>& list)
{
    QList<QVariantList> data;
    for (const PatientRow& r : list)
        data.append({r.idNum, r.hospNum, r.admDate, r.lastName, r.firstName, r.middleName, r.room, r.qel,
                      r.address, r.dcrDate, r.billingDate, r.age});
    return rows({"IDNUM", "HospNum", "AdmDate", "LastName", "FirstName", "MiddleName", "RoomID", "QEL", "Address",
                 "DcrDate", "BillingDate", "Age"},
                data);
}

// Three admissions and visits: a discharged and billed in-patient, an
// admitted one, an ER visit of a classified patient without middle name.
inline QList<PatientRow> threePatients()
{
    return {
        {"240101", "00100001", QDateTime(QDate(2024, 6, 1), QTime(8, 5)), "SANTOS", "JUAN", "REYES", "WARD 2 ROOM 01",
         "", "12 RIZAL ST., QUEZON CITY", QDateTime(QDate(2024, 6, 5), QTime(10, 0)),
         QDateTime(QDate(2024, 6, 5), QTime(8, 30)), 40},
        {"240102", "00100002", QDateTime(QDate(2024, 6, 14), QTime(23, 40, 15)), "BAUTISTA", "ANA", "CRUZ",
         "PRIVATE 401", "", "5 LUNA ST., MANILA", QVariant(), QVariant(), 7},
        {"0000123B", "00100003", QDateTime(QDate(2024, 6, 15), QTime(9, 0)), "DELA CRUZ", "MARIA", QVariant(), "ER-03",
         "2024-000017", "8 MABINI ST., PASIG", QVariant(), QVariant(), 67},
    };
}

// A logged-on user on a scripted connection, and fresh windows.
class ShellWindowTest : public ::testing::Test {
protected:
    FakeConnection fake;
    LoggedOnSession session{fake};
    Forms registry;

    mdiQEL* frame() { return forms().get<mdiQEL>(); }
    frmListPatient* list() { return forms().get<frmListPatient>(); }
    // Shows the main window as Main() does; the list comes with it.
    void start() { frame()->show(); }
    WindowDriver listWindow() { return WindowDriver(list()->window()); }
    WindowDriver mainWindow() { return WindowDriver(frame()->window()); }
};

inline void sendMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

inline void click(QWidget* target, QPoint at = QPoint(2, 2))
{
    sendMouse(target, QEvent::MouseButtonPress, at, Qt::LeftButton);
    sendMouse(target, QEvent::MouseButtonRelease, at, Qt::LeftButton);
}

inline void clickHeader(ReportListView* view, int column)
{
    QHeaderView* header = view->header();
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    click(header->viewport(), at);
}

// The point of a row's first cell in the list's viewport.
inline QPoint rowPoint(ReportListView* view, int row)
{
    return view->visualRect(view->model()->index(row, 0)).center();
}

// The patient list shown and searched by the hospital number in one of its
// lists: a patient-type option, or the unit's own list (5).
inline WindowDriver searchList(frmListPatient* list, const QString& hospNum, int patientType)
{
    list->show();
    WindowDriver l(list->window());
    l.type("txtHospNum", hospNum);
    if (patientType == 5)
        click(l.find<QLabel>("lblQEL"));
    else
        l.click(Form::indexedName(QStringLiteral("optPatientType"), patientType));
    return l;
}

} // namespace shelltest
