/*
 * Gives case-number tests a logged-on session on the embedded demo server, plus helpers that read
 * and change the patient master directly and drive the deletion window. value() turns a one-cell
 * query into text, so tests compare strings throughout. deleteNumber() registers its handler with
 * the modal driver before it opens the window, because showModal does not return until that
 * handler has closed the window.
 */
#pragma once

#include "support/LoggedOnSession.h"
#include "platform/ui/Forms.h"
#include "support/EmbeddedServer.h"
#include "support/ModalDriver.h"
#include "support/ScriptedMessages.h"

#include "classification/frmDeleteQELNum.h"

#include <QList>
#include <QString>

struct NumberedPatient {
    QString hospNum;
    QString qelNum;
    QString classCode;
};

// Road tests on the demo server, logged on as E0101.
class CaseNumbers : public EmbeddedServerTest {
protected:
    using EmbeddedServerTest::EmbeddedServerTest;

    QString value(const QString& statement, const QVariantList& values = {})
    {
        Recordset rs = db().open(sql(statement, values));
        // "<no row>" and "<null>" let an assertion tell a missing patient apart from a cleared
        // column, and both differ from a stored empty string.
        return rs.eof() ? QStringLiteral("<no row>") : rs.value(0).isNull() ? QStringLiteral("<null>") : rs.text(0);
    }
    void exec(const QString& statement, const QVariantList& values = {}) { db().execute(sql(statement, values)); }

    // Classified demo patients, in hospital-number order.
    QList<NumberedPatient> classified()
    {
        Recordset rs = db().open(sql(QStringLiteral(
            "SELECT HospNum, QELNum, QELClassification FROM PATIENT_DATA..tbMaster "
            "WHERE QELNum IS NOT NULL AND QELClassification <> '' ORDER BY HospNum")));
        QList<NumberedPatient> out;
        for (; !rs.eof(); rs.moveNext())
            out.append({rs.text(0), rs.text(1), rs.text(2)});
        return out;
    }
    // A patient holding a case number but no classification (any more).
    NumberedPatient unclassified()
    {
        // Needs at least one classified patient. The last one in hospital-number order loses its
        // class and expiry but keeps its case number.
        NumberedPatient p = classified().last();
        exec(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET QELClassification = NULL, QELDiscountExpiry = NULL "
                            "WHERE HospNum = ?"),
             {p.hospNum});
        p.classCode.clear();
        return p;
    }
    QString qelNumOf(const QString& hospNum)
    {
        return value(QStringLiteral("SELECT QELNum FROM PATIENT_DATA..tbMaster WHERE HospNum = ?"), {hospNum});
    }

    // Types the number into the deletion window and presses Enter (its default button).
    void deleteNumber(const QString& number)
    {
        driver.onNextModal([&](ModalWindow& w) {
            w.type("txtQELNum", number);
            w.key("txtQELNum", Qt::Key_Return);
            // The box is read after Enter, so a test can check what it still shows once the
            // deletion has run.
            kept = w.text("txtQELNum");
            w.close();
        });
        forms().get<frmDeleteQELNum>()->showModal();
    }

    LoggedOnSession session{db()};
    Forms registry;
    ScriptedMessages messages;
    ModalDriver driver;
    QString kept;
};

