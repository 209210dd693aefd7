#pragma once

#include <QString>
#include <QWidget>

class QComboBox;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

// The adult findings panel of the assessment tool (tab "Other Info (Adults)"):
// for each problem area a severity, duration and coping rating, the social
// roles and situations that apply, twelve "others" texts, and the worker's
// findings and recommended interventions, per hospital number and admission.
//
// The tool drives it through the public members below; the panel reads the
// tool's varHospnum, varIDNum and blnSaveMsg back when it saves.
class ctlATOtherAdult : public QWidget {
    Q_OBJECT
public:
    static constexpr int ComboCount = 78;
    static constexpr int CheckCount = 37;
    static constexpr int SpecCount = 12;

    // The rating pages (A to D: ratings, roles, "others") are built with the
    // panel, or only when something first reaches them, as they would have
    // stood untouched: a window that does not show the panel builds its menu
    // and findings alone.
    enum Ratings { WithRatings, RatingsWhenReached };
    explicit ctlATOtherAdult(Ratings ratings = WithRatings, QWidget* parent = nullptr);

    // The findings and the interventions as they stand.
    QString AT_Set_strAssesment() const;
    QString AT_Set_strRec() const;
    // Loads the two free texts of the hospital number and the tool's admission.
    void AT_Let_strAssesment(const QString& strHospNum);
    // The panel's Save, as its button runs it.
    void GotoSave_Click();
    // Loads the specify texts, check boxes and combo boxes of an admission.
    void AT_Set_AdultData(const QString& strHospNum, const QString& strIDNum);

    // The packed texts the panel stores: each combo's list position (" " for
    // no choice), each check box's 0 or 1, every entry preceded by "|".
    QString packedCombos() const;
    QString packedChecks() const;

private:
    void buildUi(Ratings ratings);
    QWidget* buildPage(int page);
    // Builds the rating pages into their empty tabs, once.
    void ratingsReached() const;
    void buildRatings();

    void cmdSave_Click();
    void lblATAdultLegends_Click(int index);

    void SaveAssessmentTexts(const QString& hospNum, const QString& idNum);
    void SaveOtherTexts(const QString& hospNum, const QString& idNum);
    void SaveComboValues(const QString& hospNum, const QString& idNum);
    void SaveCheckValues(const QString& hospNum, const QString& idNum);
    void LoadOtherTexts(const QString& hospNum, const QString& idNum);
    void LoadCheckValues(const QString& hospNum, const QString& idNum);
    void LoadComboValues(const QString& hospNum, const QString& idNum);

    QComboBox* cmbATA(int index) const;
    QCheckBox* chkATA(int index) const;
    QLineEdit* txtATOtherAdultSpec(int index) const;
    QPlainTextEdit* txtATAdultAssesment() const;
    QPlainTextEdit* txtATADultRec() const;
    template<class T>
    T* child(const QString& name) const;

    bool ratingsBuilt_ = false;
};
