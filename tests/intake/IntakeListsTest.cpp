// The intake sheet's look-up lists and their codes, the Enter walk through
// the sheet and the zip-code search, on the embedded server.
#include "IntakeTestSupport.h"

#include <QComboBox>
#include <QLineEdit>

using namespace intaketest;

namespace {

class IntakeLists : public IntakeSheetTest {
protected:
    ModalDriver driver;

    // Returns column 0 of every row in the order the server gives them. An empty result gives an
    // empty list, which is why the first test also checks that one list is not empty.
    QStringList column(const QString& statement)
    {
        QStringList values;
        for (Recordset rs = db().open(sql(statement)); !rs.eof(); rs.moveNext())
            values.append(rs.text(0));
        return values;
    }
    // Each test starts from the first saved sheet, picked with patient type 0. The sheet stays
    // read-only unless editable is true, when cmdEdit is clicked before the window is handed back.
    WindowDriver openSheet(bool editable)
    {
        pick(savedSheet(1), 0);
        WindowDriver w = open();
        if (editable)
            w.click("cmdEdit");
        return w;
    }
    // Leaves a combo box for the next control, as Tab does.
    static void leave(WindowDriver& w, const QString& combo) { w.key(combo, Qt::Key_Tab); }
    // The control that has the focus in the sheet (or gets it back when the sheet is active again).
    QString focused()
    {
        // Asks the sheet's own window rather than the application, so a closed modal search or
        // picker does not hide where the focus sits. It gives an empty name when no widget in that
        // window has the focus.
        const QWidget* f = sheet()->window()->focusWidget();
        return f ? f->objectName() : QString();
    }
};

// The expected entries come from the tables at run time, so the test holds for any data the
// embedded server was loaded with. For the two queries without ORDER BY, the list must follow the
// server's natural row order.
TEST_F(IntakeLists, TheFourListsHoldTheTablesInTheirOrderAndKeepTheSavedTexts)
{
    WindowDriver w = openSheet(false);
    EXPECT_EQ(w.items("cmbCategory"), column("select category from tbQelCaseCategory"));
    EXPECT_EQ(w.items("cboClassCode"), column("SELECT Code FROM tbQELClassificationScheme"));
    EXPECT_EQ(w.items("cbostatus"), column("SELECT CaseStatus FROM tbQELActive ORDER BY Code"));
    EXPECT_EQ(w.items("cboReferringParty"), column("SELECT ReferringParty FROM tbQELReferringParty ORDER BY Code"));
    // All four comparisons would pass on empty tables, so one list is required to have entries.
    EXPECT_FALSE(w.items("cbostatus").isEmpty());
    // Filling a list leaves the saved text and its code alone.
    EXPECT_EQ(w.text("cbostatus"), "NEW CASE");
    // tagOf gives the code the sheet holds for a box. "N" must still be the saved status's code
    // after the list was filled.
    EXPECT_EQ(sheet()->tagOf("cbostatus"), "N");
}

TEST_F(IntakeLists, LeavingABoxLooksItsCodeUpAndATextThatMatchesNothingKeepsTheOldCode)
{
    WindowDriver w = openSheet(true);
    // Choosing a category other than the current one means a changed code after leaving can only
    // come from the lookup.
    const QVariantList other =
        row("SELECT categoryid, category FROM tbQelCaseCategory WHERE categoryid <> ? ORDER BY categoryid",
            {sheet()->tagOf("cmbCategory")});
    ASSERT_FALSE(other.isEmpty());
    w.select("cmbCategory", other[1].toString());
    leave(w, "cmbCategory");
    EXPECT_EQ(sheet()->tagOf("cmbCategory"), other[0].toString());

    // A text that matches no entry stays in the box, and the tag keeps the code of the last match,
    // other[0], not the one the sheet opened with.
    w.type("cmbCategory", "NO SUCH CATEGORY");
    leave(w, "cmbCategory");
    EXPECT_EQ(w.text("cmbCategory"), "NO SUCH CATEGORY");
    EXPECT_EQ(sheet()->tagOf("cmbCategory"), other[0].toString());

    // A quote in a typed text is only a character of the text looked up.
    w.type("cbostatus", "O'CASE");
    // The quoted text matches nothing, so the code stays "N". The lookup must also raise no
    // message, which is checked after the next lookup succeeds.
    leave(w, "cbostatus");
    EXPECT_EQ(sheet()->tagOf("cbostatus"), "N");
    w.type("cbostatus", value("SELECT CaseStatus FROM tbQELActive WHERE Code = 'O'"));
    leave(w, "cbostatus");
    EXPECT_EQ(sheet()->tagOf("cbostatus"), "O");
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(IntakeLists, ATypedTextFindsItsCodeWhateverItsCaseAndTrailingBlanks)
{
    WindowDriver w = openSheet(true);
    const QString old = value("SELECT CaseStatus FROM tbQELActive WHERE Code = 'O'");
    ASSERT_FALSE(old.isEmpty());
    // The stored status for code 'O' is typed in small letters with two trailing blanks. The
    // lookup must still find "O", so the comparison ignores case and trailing blanks.
    w.type("cbostatus", old.toLower() + "  ");
    leave(w, "cbostatus");
    EXPECT_EQ(sheet()->tagOf("cbostatus"), "O");
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(IntakeLists, TheZipSearchFindsATownTypedInSmallLetters)
{
    WindowDriver w = openSheet(true);
    // Emptying the box first makes Enter open the search window instead of moving on.
    w.type("txtZipCode", "");
    // The lower-case filter must narrow the list to the single row for 3023. Double-clicking that
    // row chooses it and fills both the zip box and the town.
    driver.onNextModal([](ModalWindow& search) {
        search.type("txtFilter", "san jose");
        EXPECT_EQ(search.rowCount("lstZipCode"), 1);
        search.doubleClickItem("lstZipCode", "3023");
    });
    w.key("txtZipCode", Qt::Key_Return);
    driver.waitForModals();
    EXPECT_EQ(w.text("txtZipCode"), "3023");
    EXPECT_EQ(w.text("txtProvince"), "SAN JOSE DEL MONTE, BULACAN");
}

TEST_F(IntakeLists, AReferringPartyPickedByClickHasItsCodeAtOnceAndStillWhenLeft)
{
    WindowDriver w = openSheet(true);
    // The highest code other than the current one is chosen, so the tag can only match after the
    // selection changed it.
    const QVariantList party =
        row("SELECT Code, ReferringParty FROM tbQELReferringParty WHERE Code <> ? ORDER BY Code DESC",
            {sheet()->tagOf("cboReferringParty")});
    ASSERT_FALSE(party.isEmpty());
    // A selection by click sets the tag at once, before any leave; leaving afterwards must not
    // undo it.
    w.select("cboReferringParty", party[1].toString());
    EXPECT_EQ(sheet()->tagOf("cboReferringParty"), party[0].toString());
    leave(w, "cboReferringParty");
    EXPECT_EQ(sheet()->tagOf("cboReferringParty"), party[0].toString());
}

TEST_F(IntakeLists, PickingAClassCodeNamesItsClassTypingOneKeepsTheOldName)
{
    WindowDriver w = openSheet(true);
    // Both queries lack ORDER BY, so pairing codes.last() with names.last() relies on the same
    // table giving its rows in the same order twice.
    const QStringList codes = column("SELECT Code FROM tbQELClassificationScheme");
    const QStringList names = column("SELECT Classification FROM tbQELClassificationScheme");
    ASSERT_GE(codes.size(), 2);
    // Picking a code from the list writes its class name into txtClassification.
    w.select("cboClassCode", codes.last());
    EXPECT_EQ(w.text("txtClassification"), names.last());
    // Typing the first code and leaving changes only the box. The name of the last picked code,
    // names.last(), stays, which is why at least two rows are needed.
    w.type("cboClassCode", codes.first());
    leave(w, "cboClassCode");
    EXPECT_EQ(w.text("cboClassCode"), codes.first());
    EXPECT_EQ(w.text("txtClassification"), names.last());
}

TEST_F(IntakeLists, EnterWalksTheSheetFromBoxToBox)
{
    WindowDriver w = openSheet(true);
    // A date is set first so the date box holds a value that Enter can leave unchanged.
    w.setDate("DTDateReferred", QDate(2024, 3, 1));
    // Each pair is a box and the widget that must hold the focus after Enter in it. Boxes missing
    // from the list, such as txtZipCode, are left out because Enter in them does something other
    // than move on.
    const QList<std::pair<const char*, const char*>> walk{
        {"txtLastname", "txtFirstname"}, {"txtFirstname", "txtMiddle"}, {"txtMiddle", "txtAge"},
        {"txtBirthPlace", "txtHouseStreet"}, {"txtHouseStreet", "txtBarangay"}, {"txtBarangay", "txtZipCode"},
        {"txtTelNo", "txtEducation"}, {"txtEducation", "txtOccupation"}, {"txtOccupation", "txtReligion"},
        {"txtReligion", "txtEmployer"}, {"txtEmployer", "txtStatus"}, {"txtStatus", "txtEmploymentAd"},
        {"txtEmploymentAd", "txtSalary"}, {"txtSalary", "txtSSSMember"}, {"txtSSSMember", "txtPhilhealth"},
        {"txtPhilhealth", "txtSourceInfo"}, {"txtSourceInfo", "txtReferredBy"}, {"txtReferredBy", "DTDateReferred"},
        {"DTDateReferred", "txtRefferAd"}, {"txtRefferAd", "txtDocDSWD"}, {"txtDocDSWD", "txtDocAOCert"},
        {"txtDocAOCert", "txtDocCertEmploy"}, {"txtDocCertEmploy", "txtDocMayorOff"},
        {"txtDocMayorOff", "txtDocBrgyClear"}, {"txtDocBrgyClear", "txtDocOthers"}, {"txtDocOthers", "txtFlx"},
        {"txtChiefComp", "txtDiagnosis"}, {"txtDiagnosis", "txtTreatment"}, {"txtTreatment", "txtMDOtherInfo"},
        {"txtMDOtherInfo", "txtOtherResources"}, {"txtOtherResources", "txtExpenses"},
        {"txtOtherProb", "txtDiagnostic"}, {"txtDiagnostic", "txtGoalPlan"}, {"txtGoalPlan", "txtActionTaken"},
        {"txtActionTaken", "cmdSave"}, {"txtSWAssesment", "txtRec"},
        // Boxes whose Enter does something in place keep the focus.
        {"txtAge", "txtAge"}, {"txtExpenses", "txtExpenses"}, {"txtQELW", "txtQELW"},
    };
    for (const auto& [box, next] : walk) {
        SCOPED_TRACE(box);
        // Brings the tab holding the box to the front before the key is sent.
        showTabOf(w, box);
        const QString before = w.text(box);
        w.key(box, Qt::Key_Return);
        EXPECT_EQ(focused(), next);
        // The box's text is compared before and after Enter, so a line break typed into a
        // multi-line box would fail here.
        EXPECT_EQ(w.text(box), before);  // Enter is not typed into the box
    }
    // Where Enter changes tabs, the tab of the next box is in front.
    showTabOf(w, "txtDocOthers");
    // txtFlx is on tab 1, so Enter in the last document box must turn the sheet to that tab.
    w.key("txtDocOthers", Qt::Key_Return);
    EXPECT_EQ(w.find<QTabWidget>("SSTab1")->currentIndex(), 1);
    EXPECT_TRUE(w.isVisible("txtFlx"));
    showTabOf(w, "txtMDOtherInfo");
    w.key("txtMDOtherInfo", Qt::Key_Return);
    // The box after txtMDOtherInfo is on tab 2, which Enter must bring to the front.
    EXPECT_EQ(w.find<QTabWidget>("SSTab1")->currentIndex(), 2);

    // A female patient becomes male on Enter in the age; Enter ticks the financial problem again.
    showTabOf(w, "optSexFemale");
    // The walk above already pressed Enter in txtAge, so the female option is set again here to
    // see it change.
    w.check("optSexFemale");
    w.key("txtAge", Qt::Key_Return);
    EXPECT_TRUE(w.isChecked("optSexMale"));
    showTabOf(w, "chkFinancialProb");
    w.check("chkFinancialProb", false);
    // The box is unticked first, so a ticked box afterwards can only come from Enter in
    // txtExpenses.
    w.key("txtExpenses", Qt::Key_Return);
    EXPECT_TRUE(w.isChecked("chkFinancialProb"));

    // Other keys are typed as usual.
    showTabOf(w, "txtLastname");
    // Typing a whole name checks that keys other than Enter reach the box and leave the focus
    // where it was.
    w.type("txtLastname", "DELA CRUZ");
    EXPECT_EQ(w.text("txtLastname"), "DELA CRUZ");
    EXPECT_EQ(focused(), "txtLastname");
}

TEST_F(IntakeLists, EnterInAnEmptyWorkerBoxRunsThePicker)
{
    WindowDriver w = openSheet(true);
    showTabOf(w, "txtQELW");
    // The picker opens only when the box is empty, so it is cleared first.
    w.type("txtQELW", "");
    // Picking E0102 and clicking cmdSelect fills the box. The test checks only that the box is no
    // longer empty.
    driver.onNextModal([](ModalWindow& p) {
        p.clickItem("GridListWorkers", "E0102");
        p.click("cmdSelect");
    });
    w.key("txtQELW", Qt::Key_Return);
    driver.waitForModals();
    EXPECT_FALSE(w.text("txtQELW").isEmpty());
}

TEST_F(IntakeLists, TheZipSearchFillsZipAndTownOnAChoiceAndKeepsThemOnCancel)
{
    // The same choose-then-cancel sequence runs twice, once with the sheet editable and once
    // read-only.
    for (const bool editable : {true, false}) {
        SCOPED_TRACE(editable ? "editable" : "read-only");
        WindowDriver w = openSheet(editable);
        // Read-only, the box cannot be typed into: the patient's own zip code is searched.
        if (editable)
            w.type("txtZipCode", "30");
        // In edit mode this is "30". Read-only, it is whatever zip code the patient already had,
        // and the search must open with it as its filter.
        const QString typed = w.text("txtZipCode");
        driver.onNextModal([typed](ModalWindow& search) {
            EXPECT_EQ(search.text("txtFilter"), typed);
            search.type("txtFilter", "302");
            // The filter "302" leaves exactly two zip codes, so 3023 can be chosen by
            // double-click.
            EXPECT_EQ(search.rowCount("lstZipCode"), 2);  // 3020 and 3023
            search.doubleClickItem("lstZipCode", "3023");
        });
        // Read-only, the zip box takes no typed Enter, so the search is opened with its button
        // instead.
        if (editable)
            w.key("txtZipCode", Qt::Key_Return);
        else
            w.click("cmdListZipCodes");
        driver.waitForModals();
        EXPECT_EQ(w.text("txtZipCode"), "3023");
        EXPECT_EQ(w.text("txtProvince"), "SAN JOSE DEL MONTE, BULACAN");
        // Read-only, the telephone box cannot take the focus; the window stays.
        EXPECT_EQ(focused() == "txtTelNo", editable);
        EXPECT_TRUE(sheet()->isLoaded());

        // The filter 9999 matches no zip code. Cancel must leave the zip and town from the earlier
        // choice, and the focus as it was.
        driver.onNextModal([](ModalWindow& search) {
            search.type("txtFilter", "9999");
            EXPECT_EQ(search.rowCount("lstZipCode"), 0);
            search.click("cmdCancel");
        });
        w.click("cmdListZipCodes");
        driver.waitForModals();
        EXPECT_EQ(w.text("txtZipCode"), "3023");
        EXPECT_EQ(w.text("txtProvince"), "SAN JOSE DEL MONTE, BULACAN");
        EXPECT_EQ(focused() == "txtTelNo", editable);
        // Closing the sheet lets the next pass's openSheet load it afresh.
        w.click("cmdCancel");
    }
}

} // namespace
