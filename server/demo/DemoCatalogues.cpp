/*
 * Writes two fixed code trees, the unit's services and its activities, into their catalogue tables
 * with one INSERT OR REPLACE per entry. Each entry holds only a dotted code and a description.
 * parentOf and orderOf derive the parent code and the sort position from the code, and fill binds
 * all four values for every entry of one array. create calls fill once per table, and the shown
 * code reads nothing back, so the two tables are filled independently.
 */
#include "DemoCatalogues.h"

#include "platform/db/Connection.h"

#include <QString>

namespace DemoCatalogues {

namespace {

// Code and description; the parent is the code without its last part
// ("1.2.3" under "1.2"), the entries "1.x" sit at the top level.
struct Entry {
    // Dot-separated numbers. The last part must be numeric, since orderOf reads it with toInt,
    // which yields 0 for text that is not a number.
    const char* code;
    // Read with fromLatin1 and bound as a parameter, so the text must be Latin-1, and an
    // apostrophe such as the one in LEGISLATORS' needs no escaping.
    const char* description;
};

const Entry kServices[] = {
    {"1.1", "INTAKE AND PSYCHOSOCIAL ASSESSMENT"},
    {"1.1.1", "INITIAL INTERVIEW"},
    {"1.1.2", "PSYCHOSOCIAL ASSESSMENT"},
    {"1.1.3", "SOCIO-ECONOMIC CLASSIFICATION"},
    {"1.1.4", "COLLATERAL INTERVIEW"},
    {"1.2", "COUNSELLING"},
    {"1.2.1", "CRISIS INTERVENTION"},
    {"1.2.2", "GRIEF COUNSELLING"},
    {"1.2.3", "FAMILY COUNSELLING"},
    {"1.2.3.1", "MARITAL CONCERNS"},
    {"1.2.3.2", "PARENT-CHILD CONCERNS"},
    {"1.2.3.3", "CARE-GIVING ARRANGEMENTS IN THE FAMILY"},
    {"1.2.4", "COUNSELLING FOR TREATMENT COMPLIANCE"},
    {"1.2.5", "PRE- AND POST-OPERATIVE COUNSELLING"},
    {"1.3", "CONCRETE SERVICES AND FINANCIAL ASSISTANCE"},
    {"1.3.1", "DISCOUNT ON HOSPITAL BILL"},
    {"1.3.2", "ASSISTANCE FOR MEDICINES AND SUPPLIES"},
    {"1.3.2.1", "MEDICINES"},
    {"1.3.2.2", "BLOOD AND BLOOD PRODUCTS"},
    {"1.3.2.3", "MEDICAL AND SURGICAL SUPPLIES"},
    {"1.3.2.4", "ASSISTIVE DEVICES"},
    {"1.3.3", "ASSISTANCE FOR LABORATORY AND IMAGING"},
    {"1.3.4", "TRANSPORTATION ASSISTANCE"},
    {"1.3.5", "ASSISTANCE FROM OUTSIDE SOURCES"},
    {"1.3.5.1", "GOVERNMENT CHARITY OFFICE"},
    {"1.3.5.2", "LOCAL GOVERNMENT UNIT"},
    {"1.3.5.3", "SOCIAL WELFARE DEPARTMENT"},
    {"1.3.5.4", "LEGISLATORS' MEDICAL ASSISTANCE FUND"},
    {"1.3.5.5", "PRIVATE FOUNDATIONS AND SPONSORS"},
    {"1.3.5.6", "CHURCH AND CIVIC ORGANISATIONS"},
    {"1.3.6", "BURIAL ASSISTANCE"},
    {"1.4", "REFERRAL SERVICES"},
    {"1.4.1", "REFERRAL TO OTHER HOSPITALS"},
    {"1.4.2", "REFERRAL TO SOCIAL WELFARE AGENCIES"},
    {"1.4.2.1", "CITY SOCIAL WELFARE OFFICE"},
    {"1.4.2.2", "PROVINCIAL SOCIAL WELFARE OFFICE"},
    {"1.4.2.3", "ACCREDITED NON-GOVERNMENT ORGANISATION"},
    {"1.4.3", "REFERRAL TO REHABILITATION CENTRES"},
    {"1.4.4", "REFERRAL TO COMMUNITY HEALTH CENTRES"},
    {"1.5", "DISCHARGE PLANNING"},
    {"1.5.1", "DISCHARGE CONFERENCE WITH THE FAMILY"},
    {"1.5.2", "ARRANGEMENT OF HOME CARE"},
    {"1.5.3", "PLACEMENT IN INSTITUTIONAL CARE"},
    {"1.5.4", "CONDUCT HOME OF PATIENT"},
    {"1.6", "HOME VISITATION AND OUTREACH"},
    {"1.6.1", "HOME VISIT"},
    {"1.6.2", "TRACING OF RELATIVES"},
    {"1.6.3", "FOLLOW-UP AFTER DISCHARGE"},
    {"1.7", "GROUP WORK AND HEALTH EDUCATION"},
    {"1.7.1", "PATIENT EDUCATION SESSION"},
    {"1.7.2", "SUPPORT GROUP SESSION"},
    {"1.7.3", "ORIENTATION ON HOSPITAL POLICIES"},
    {"1.8", "PROTECTIVE SERVICES AND ADVOCACY"},
    {"1.8.1", "CHILD PROTECTION"},
    {"1.8.1.1", "ABUSED CHILD"},
    {"1.8.1.2", "ABANDONED CHILD"},
    {"1.8.1.3", "NEGLECTED CHILD"},
    {"1.8.2", "WOMEN IN DIFFICULT CIRCUMSTANCES"},
    {"1.8.2.1", "VIOLENCE AGAINST WOMEN"},
    {"1.8.2.2", "SEXUAL ABUSE"},
    {"1.8.2.3", "VICTIM OF TRAFFICKING"},
    {"1.8.3", "ELDERLY AND PERSONS WITH DISABILITY"},
    {"1.8.3.1", "ABANDONED ELDERLY"},
    {"1.8.3.2", "PERSON WITH DISABILITY"},
    {"1.8.3.3", "MENTALLY ILL WITHOUT RELATIVES"},
    {"1.8.4", "MEDICO-LEGAL CASES"},
    {"1.8.4.1", "COORDINATION WITH THE POLICE"},
    {"1.8.4.2", "COURT APPEARANCE"},
};

// Some codes also appear among the services ("1.6.1" is in both), which does not matter because
// each array goes to its own table.
const Entry kActivities[] = {
    {"1.1", "CASE FINDING AND INTAKE"},
    {"1.1.1", "WARD ROUNDS"},
    {"1.1.2", "EMERGENCY ROOM SCREENING"},
    {"1.1.3", "OUT-PATIENT SCREENING"},
    {"1.1.4", "WALK-IN CLIENTS"},
    {"1.2", "INTERVIEWS"},
    {"1.2.1", "PATIENT INTERVIEW"},
    {"1.2.2", "INTERVIEW OF RELATIVES"},
    {"1.2.3", "COLLATERAL CONTACTS"},
    {"1.2.3.1", "BY TELEPHONE"},
    {"1.2.3.2", "BY LETTER"},
    {"1.2.3.3", "IN PERSON"},
    {"1.2.4", "FOLLOW-UP INTERVIEW"},
    {"1.3", "DOCUMENTATION AND REPORTS"},
    {"1.3.1", "INTAKE SHEET"},
    {"1.3.2", "CASE STUDY REPORT"},
    {"1.3.2.1", "INITIAL REPORT"},
    {"1.3.2.2", "PROGRESS REPORT"},
    {"1.3.2.3", "CLOSING SUMMARY"},
    {"1.3.3", "PROGRESS NOTES"},
    {"1.3.4", "CERTIFICATE OF INDIGENCY"},
    {"1.3.5", "REFERRAL LETTERS"},
    {"1.3.5.1", "TO SOCIAL WELFARE AGENCIES"},
    {"1.3.5.2", "TO OTHER HOSPITALS"},
    {"1.3.5.3", "TO SPONSORS"},
    {"1.4", "COORDINATION"},
    {"1.4.1", "WITH THE ATTENDING PHYSICIAN"},
    {"1.4.2", "WITH THE NURSING SERVICE"},
    {"1.4.3", "WITH BILLING AND CASHIER"},
    {"1.4.4", "WITH THE PHARMACY"},
    {"1.5", "CONFERENCES"},
    {"1.5.1", "FAMILY CONFERENCE"},
    {"1.5.2", "MULTIDISCIPLINARY TEAM CONFERENCE"},
    {"1.5.3", "CASE CONFERENCE WITH AN AGENCY"},
    {"1.6", "FIELD WORK"},
    {"1.6.1", "HOME VISIT"},
    {"1.6.2", "AGENCY VISIT"},
    {"1.6.3", "ESCORT TO COURT OR POLICE"},
    {"1.6.3.1", "COURT HEARING"},
    {"1.6.3.2", "POLICE INVESTIGATION"},
    {"1.7", "RESOURCE MOBILISATION"},
    {"1.7.1", "SOLICITATION FROM SPONSORS"},
    {"1.7.2", "RECRUITMENT OF BLOOD DONORS"},
    {"1.7.3", "DONATIONS IN KIND"},
    {"1.8", "TEAM AND UNIT ACTIVITIES"},
    {"1.8.1", "MEETINGS"},
    {"1.8.1.1", "UNIT STAFF MEETING"},
    {"1.8.1.2", "HOSPITAL COMMITTEE MEETING"},
    {"1.8.2", "TRAINING"},
    {"1.8.2.1", "IN-SERVICE TRAINING"},
    {"1.8.2.2", "SUPERVISION OF STUDENTS"},
    {"1.8.3", "RESEARCH AND STATISTICS"},
    {"1.8.3.1", "MONTHLY STATISTICAL REPORT"},
    {"1.8.3.2", "ANNUAL REPORT"},
};

QString parentOf(const QString& code)
{
    // lastIndexOf returns -1 when there is no dot; the cast narrows Qt's size type to int.
    const int dot = static_cast<int>(code.lastIndexOf(QLatin1Char('.')));
    if (dot < 0)
        return QStringLiteral("0");
    // For "1.2" this is "1", which holds no dot, so the next line turns it into "0".
    const QString parent = code.left(dot);
    // "1.x" entries are the top level
    return parent.contains(QLatin1Char('.')) ? parent : QStringLiteral("0");
}

// Position among the siblings: the last part of the code.
int orderOf(const QString& code)
{
    return code.mid(code.lastIndexOf(QLatin1Char('.')) + 1).toInt();
}

// Taking the array by reference lets N be deduced, so the loop walks exactly the listed entries
// and no count has to be kept in step with the array.
template<std::size_t N>
void fill(Connection& db, const QString& table, const Entry (&entries)[N])
{
    // Built once per table: the table name is pasted in with arg, while the four values are bound
    // per row. OR REPLACE lets a row that clashes with an existing one under the table's
    // constraints take its place, so a rerun rewrites the entries instead of failing.
    const QString text = QStringLiteral("INSERT OR REPLACE INTO QEL..%1 (Code, Description, ParentCode, SortOrder) "
                                        "VALUES (?, ?, ?, ?)").arg(table);
    for (const Entry& e : entries) {
        const QString code = QString::fromLatin1(e.code);
        // Values follow the column list: code, description, parent, then the integer sort order,
        // with one statement per entry.
        db.execute(sql(text, {code, QString::fromLatin1(e.description), parentOf(code), orderOf(code)}));
    }
}

} // namespace

// Services first, then activities; neither fill reads what the other writes.
void create(Connection& db)
{
    fill(db, QStringLiteral("tbQELServiceCategory"), kServices);
    fill(db, QStringLiteral("tbQELActivity"), kActivities);
}

} // namespace DemoCatalogues
