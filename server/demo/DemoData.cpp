#include "DemoData.h"

#include "DemoScheme.h"
#include "DemoCatalogues.h"
#include "DemoAdultElderly.h"
#include "DemoAssessmentTool.h"
#include "DemoChildAssessments.h"
#include "DemoHousehold.h"
#include "DemoAssessments.h"
#include "DemoStory.h"
#include "DemoClassHistory.h"
#include "DemoDiscounts.h"
#include "DemoFunds.h"
#include "DemoCounterpart.h"
#include "DemoReports.h"
#include "DemoProgressNotes.h"
#include "DemoStatementShares.h"
#include "DemoLedger.h"
#include "DemoPriceFile.h"
#include "DemoIntake.h"
#include "DemoFamily.h"
#include "DemoRecommendations.h"
#include "DemoStatements.h"
#include "DemoCaseNumbers.h"
#include "DemoNumbers.h"
#include "DemoClock.h"
#include "DemoFit.h"
#include "DemoPartition.h"
#include "DemoToolRecords.h"

#include "platform/db/embedded/EmbeddedConnection.h"

#include <sqlite3.h>

#include <QTime>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

const QString kSource = QStringLiteral("Demo data");

// SplitMix64: small, fast, and the same sequence on every machine.
class Random {
public:
    explicit Random(quint64 seed) : state_(seed) {}
    quint64 next()
    {
        quint64 z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    int below(int n) { return n <= 0 ? 0 : static_cast<int>((next() >> 33) % static_cast<quint64>(n)); }
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    bool chance(int percent) { return below(100) < percent; }
    template <class T, size_t N>
    const T& pick(const T (&a)[N]) { return a[static_cast<size_t>(below(static_cast<int>(N)))]; }
    // The index of one of the entries that fit (the first entry when none does).
    template <class T, size_t N, class F>
    int pickWhere(const T (&a)[N], F&& fits)
    {
        int fitting[N];
        int n = 0;
        for (size_t i = 0; i < N; ++i)
            if (fits(a[i]))
                fitting[n++] = static_cast<int>(i);
        return n == 0 ? 0 : fitting[below(n)];
    }

private:
    quint64 state_;
};

struct Weighted {
    const char* name;
    int weight;
};

// Surnames, the common ones weighted heavier.
const Weighted surnames[] = {
    {"DELA CRUZ", 24}, {"SANTOS", 22}, {"REYES", 20}, {"CRUZ", 18}, {"BAUTISTA", 16}, {"GARCIA", 16},
    {"MENDOZA", 14}, {"OCAMPO", 10}, {"TORRES", 10}, {"TOMAS", 6}, {"ANDRADA", 4}, {"CASTILLO", 8},
    {"FLORES", 12}, {"VILLANUEVA", 10}, {"RAMOS", 12}, {"CASTRO", 8}, {"RIVERA", 8}, {"AQUINO", 10},
    {"NAVARRO", 6}, {"SALAZAR", 6}, {"MERCADO", 6}, {"DE LEON", 8}, {"DE GUZMAN", 8}, {"DEL ROSARIO", 8},
    {"DELA ROSA", 6}, {"GONZALES", 10}, {"LOPEZ", 8}, {"HERNANDEZ", 6}, {"PEREZ", 6}, {"FERNANDEZ", 6},
    {"DOMINGO", 6}, {"SORIANO", 6}, {"PASCUAL", 6}, {"AGUILAR", 6}, {"DIZON", 6}, {"MANALO", 4},
    {"MARQUEZ", 4}, {"VALDEZ", 4}, {"GUTIERREZ", 4}, {"SANTIAGO", 6}, {"SARMIENTO", 4}, {"LIM", 4},
    {"TAN", 4}, {"GO", 2}, {"CHUA", 2}, {"AGUSTIN", 4}, {"CORTEZ", 4}, {"PADILLA", 4}, {"JIMENEZ", 2},
    {"ROBLES", 4}, {"MANALANG", 2}, {"MACARAEG", 2}, {"BERNARDO", 4}, {"SAMSON", 4}, {"IGNACIO", 4},
    {"PANGANIBAN", 2}, {"MAGBANUA", 2}, {"DIMACULANGAN", 2}, {"MANGUBAT", 2}, {"BALAGTAS", 2},
    {"DIMALANTA", 2}, {"LACSON", 2}, {"TOLENTINO", 4}, {"VELASCO", 4}, {"VERGARA", 4}, {"YAP", 2},
    {"ALVAREZ", 4}, {"MORALES", 4}, {"CONCEPCION", 4}, {"ROXAS", 2}, {"SALVADOR", 4}, {"DE JESUS", 6},
    {"SAN JOSE", 2}, {"ESPIRITU", 2}, {"LUMBAO", 2}, {"CABRERA", 4}, {"CAPARAS", 2}, {"MACAPAGAL", 2},
    {"GALANG", 2}, {"DAVID", 4}, {"MIRANDA", 4}, {"ROQUE", 2}, {"ANTONIO", 4}, {"VICENTE", 2},
    {"ENRIQUEZ", 2}, {"EUGENIO", 2}, {"LAGMAN", 2}, {"MANUEL", 2}, {"CARPIO", 2}, {"MALLARI", 2},
    {"SISON", 2}, {"BAYLON", 2}, {"BUENAVENTURA", 2}, {"CATACUTAN", 2}, {"DIMAANO", 2}, {"ESGUERRA", 2},
    {"FAJARDO", 2}, {"GATCHALIAN", 2}, {"HIDALGO", 2}, {"ILAGAN", 2}, {"JAVIER", 4}, {"LACSAMANA", 2},
    {"MAGSINO", 2}, {"NEPOMUCENO", 2}, {"OLIVAREZ", 2}, {"PAMINTUAN", 2}, {"QUIAMBAO", 2},
    {"RESURRECCION", 2}, {"SALONGA", 2}, {"TAGLE", 3}, {"UMALI", 2}, {"VILLAFLOR", 2}, {"YBANEZ", 2},
    {"ZAMORA", 2}, {"ABAD", 2}, {"BAUZON", 2}, {"CAYABYAB", 2}, {"DALISAY", 2}, {"EVANGELISTA", 4},
    {"MATEO", 2}, {"PUNZALAN", 2}, {"SERRANO", 2},
};

const char* const maleNames[] = {
    "JUAN", "JOSE", "MARK ANTHONY", "JOHN PAUL", "MICHAEL", "CHRISTIAN", "JOSHUA", "RODRIGO", "ROMEO",
    "ERNESTO", "EDUARDO", "DANILO", "ROGELIO", "RENATO", "FERDINAND", "ARNEL", "RAMIL", "NOEL", "JERICHO",
    "KENNETH", "JAYSON", "ANGELO", "CARLO", "PAOLO", "ALDRIN", "REYNALDO", "ALFREDO", "MANUEL", "ANTONIO",
    "FRANCISCO", "PEDRO", "RICARDO", "EMMANUEL", "JEROME", "VINCENT", "NATHANIEL", "JOEL", "ROLANDO",
    "BENJAMIN", "JOHN LLOYD"};
const char* const femaleNames[] = {
    "MARIA", "MA. CRISTINA", "ANA", "MARIBEL", "MARICEL", "ROSALINDA", "LOURDES", "TERESITA", "CORAZON",
    "ELENA", "GLORIA", "JOCELYN", "LORNA", "MYLENE", "JENNIFER", "KIMBERLY", "PRINCESS", "ANGELICA",
    "MARY GRACE", "MA. THERESA", "CHRISTINE", "RHEA", "JOY", "CHERRY", "DIANA", "ROWENA", "NORMA", "ESTRELLA",
    "LEONORA", "REMEDIOS", "ERLINDA", "ZENAIDA", "FLORDELIZA", "JASMINE", "NICOLE", "MARIANNE", "KRISTINE",
    "JONALYN", "LIEZEL", "AILEEN"};

struct Place {
    const char* city;
    const char* province;
    const char* zip;
};
const Place places[] = {
    {"QUEZON CITY", "METRO MANILA", "1100"}, {"MANILA", "METRO MANILA", "1000"},
    {"CALOOCAN CITY", "METRO MANILA", "1400"}, {"MALABON", "METRO MANILA", "1470"},
    {"NAVOTAS", "METRO MANILA", "1485"}, {"VALENZUELA", "METRO MANILA", "1440"},
    {"MARIKINA", "METRO MANILA", "1800"}, {"PASIG", "METRO MANILA", "1600"},
    {"SAN JOSE DEL MONTE", "BULACAN", "3023"}, {"MEYCAUAYAN", "BULACAN", "3020"}, {"MALOLOS", "BULACAN", "3000"},
    {"ANTIPOLO", "RIZAL", "1870"}, {"CAINTA", "RIZAL", "1900"}, {"BACOOR", "CAVITE", "4102"},
    {"DASMARINAS", "CAVITE", "4114"}, {"SANTA ROSA", "LAGUNA", "4026"}, {"CALAMBA", "LAGUNA", "4027"},
};
const char* const barangays[] = {
    "BRGY. SAN ROQUE", "BRGY. BAGONG SILANG", "BRGY. STO. NINO", "BRGY. MALANDAY", "BRGY. PAG-ASA",
    "BRGY. SAN ISIDRO", "BRGY. POBLACION", "BRGY. BAGUMBAYAN", "BRGY. MAYBUNGA", "BRGY. CONCEPCION",
    "BRGY. SAN JOSE", "BRGY. STA. LUCIA", "BRGY. MALIGAYA", "BRGY. COMMONWEALTH", "BRGY. TUMANA", "BRGY. BAGBAGUIN"};
const char* const streets[] = {
    "RIZAL ST.", "MABINI ST.", "BONIFACIO AVE.", "LUNA ST.", "DEL PILAR ST.", "QUEZON BLVD.", "SAMPAGUITA ST.",
    "ILANG-ILANG ST.", "MAGSAYSAY AVE.", "AGUINALDO ST.", "KAMIAS RD.", "ACACIA ST.", "NARRA ST.", "MOLAVE ST.",
    "P. BURGOS ST.", "J.P. LAUREL ST."};
const char* const religions[] = {
    "ROMAN CATHOLIC", "ROMAN CATHOLIC", "ROMAN CATHOLIC", "ROMAN CATHOLIC", "IGLESIA NI CRISTO",
    "BORN AGAIN CHRISTIAN", "ISLAM", "SEVENTH-DAY ADVENTIST"};
// Who a diagnosis, clinic, doctor or occupation is for: an age range (whole years), women only for
// what concerns pregnancy.
struct Fit {
    int minAge = 0;
    int maxAge = 200;
    bool women = false;
    bool fits(int age, bool male) const { return age >= minAge && age <= maxAge && !(women && male); }
};
constexpr Fit anyone{};
constexpr Fit adults{18};
constexpr Fit children{0, 17};
constexpr Fit childbearing{18, 49, true};  // obstetric wards, clinics, doctors and diagnoses: no child under them

struct Term {
    const char* text;
    Fit fit;
};

const Term occupations[] = {
    {"NONE", anyone}, {"HOUSEWIFE", {18, 200, true}}, {"STUDENT", {5, 24}}, {"TRICYCLE DRIVER", {18, 70}},
    {"JEEPNEY DRIVER", {21, 70}}, {"VENDOR", {15, 200}}, {"CONSTRUCTION WORKER", {18, 65}},
    {"FACTORY WORKER", {18, 60}}, {"OFW", {21, 60}}, {"FARMER", {15, 200}}, {"SECURITY GUARD", {21, 65}},
    {"RETIRED", {55, 200}}};
constexpr int kNoOccupation = 0;
constexpr int kHousewife = 1;
constexpr int kStudent = 2;

// Where a diagnosis is made: an admission, the ER, a clinic.
enum Seen { InWard = 1, AtEr = 2, AtClinic = 4, Anywhere = 7 };
// The field a diagnosis belongs to, and the clinic that sees it.
enum Field { Medical = 1, Surgical = 2, Orthopaedic = 4, Gynaecological = 8 };
// What a patient comes in with. The youngest cannot tell of an ache; a
// follow-up is a clinic's.
enum Complaint {
    Fever, Cough, AbdominalPain, Headache, Breathing, ChestPain, Vomiting, Wound, Dizziness, FollowUp, AnimalBite,
    Fall, JointPain, BackPain, FlankPain, Weakness, Complaints
};
struct ComplaintText {
    const char* text;
    int minAge;
};
const ComplaintText complaints[Complaints] = {
    {"FEVER", 0}, {"COUGH", 0}, {"ABDOMINAL PAIN", 3}, {"HEADACHE", 5}, {"DIFFICULTY OF BREATHING", 0},
    {"CHEST PAIN", 5}, {"VOMITING", 0}, {"LACERATED WOUND", 0}, {"DIZZINESS", 5}, {"FOLLOW-UP CHECK-UP", 0},
    {"ANIMAL BITE", 0}, {"PAIN AFTER A FALL", 0}, {"JOINT PAIN", 5}, {"LOW BACK PAIN", 10}, {"FLANK PAIN", 10},
    {"WEAKNESS OF ONE SIDE OF THE BODY", 5}};
constexpr unsigned of(Complaint c) { return 1u << c; }
// The charges beyond the common ones that a diagnosis calls for.
enum Workup { FeverTests = 1, FemurFilm = 2, Ultrasound = 4, Diabetes = 8, Operation = 16, Lithotripsy = 32,
              HeadScan = 64, Transfusion = 128, Delivery = 256 };
// The specializations (indexes into specializations below) as a set.
constexpr unsigned doctorsOf(std::initializer_list<int> specializations)
{
    unsigned set = 0;
    for (int s : specializations)
        set |= 1u << s;
    return set;
}
constexpr int kInternist = 0, kPaediatrician = 1, kObstetrician = 2, kSurgeon = 3, kOrthopaedist = 4,
              kFamilyPhysician = 5, kCardiologist = 6, kNeurologist = 7, kPulmonologist = 9, kNephrologist = 10,
              kUrologist = 13;
struct Diagnosis {
    const char* text;
    Fit fit;
    int seen;
    int field;
    int workup;
    unsigned complaints;
    const char* history;     // the admitting history's complaint
    const char* lasted;      // how long it has lasted, in the history's words where it tells
    unsigned specialists = 0;  // who besides the field's doctors may attend an adult with it
};
const Diagnosis diagnoses[] = {
    {"COMMUNITY-ACQUIRED PNEUMONIA", anyone, Anywhere, Medical, 0, of(Fever) | of(Cough) | of(Breathing),
     "Fever and cough for three days", "Three days", doctorsOf({kPulmonologist})},
    {"ACUTE GASTROENTERITIS", anyone, Anywhere, Medical, Ultrasound, of(Vomiting) | of(AbdominalPain) | of(Fever),
     "Loose bowel movement and vomiting since yesterday", "Since yesterday"},
    {"DENGUE FEVER", anyone, Anywhere, Medical, FeverTests | Transfusion, of(Fever) | of(Headache) | of(Vomiting),
     "High-grade fever for four days", "Four days"},
    {"HYPERTENSIVE URGENCY", adults, Anywhere, Medical, HeadScan, of(Headache) | of(Dizziness) | of(ChestPain),
     "Severe headache and dizziness", "Since this morning", doctorsOf({kCardiologist})},
    {"TYPE 2 DIABETES MELLITUS, UNCONTROLLED", adults, Anywhere, Medical, Diabetes, of(Dizziness) | of(FollowUp),
     "Weakness and dizziness, blood sugar above 400", "One week"},
    {"URINARY TRACT INFECTION", anyone, Anywhere, Medical, Ultrasound, of(Fever) | of(AbdominalPain),
     "Fever and pain on urination", "Three days"},
    {"PULMONARY TUBERCULOSIS", anyone, Anywhere, Medical, 0, of(Cough) | of(Fever) | of(FollowUp),
     "Cough for three weeks, loss of weight", "Three weeks", doctorsOf({kPulmonologist})},
    {"ACUTE APPENDICITIS", {3, 200}, InWard | AtEr, Surgical, Ultrasound | Operation, of(AbdominalPain) | of(Vomiting),
     "Right lower abdominal pain and vomiting", "One day"},
    {"CHRONIC KIDNEY DISEASE", adults, Anywhere, Medical, Ultrasound | Transfusion,
     of(Breathing) | of(Vomiting) | of(FollowUp), "Swelling of both legs, difficulty of breathing", "Two weeks",
     doctorsOf({kNephrologist})},
    {"CEREBROVASCULAR ACCIDENT", {30, 200}, InWard | AtEr, Medical, HeadScan, of(Weakness) | of(Dizziness),
     "Sudden weakness of the left side", "A few hours", doctorsOf({kNeurologist})},
    {"BRONCHIAL ASTHMA IN ACUTE EXACERBATION", anyone, Anywhere, Medical, 0, of(Breathing) | of(Cough),
     "Difficulty of breathing since last night", "Since last night", doctorsOf({kPulmonologist})},
    {"CONGESTIVE HEART FAILURE", {30, 200}, Anywhere, Medical, 0, of(Breathing) | of(ChestPain) | of(FollowUp),
     "Difficulty of breathing when lying down", "One week", doctorsOf({kCardiologist})},
    {"LEPTOSPIROSIS", anyone, Anywhere, Medical, FeverTests, of(Fever) | of(Headache),
     "Fever and calf pain after wading in flood water", "Five days"},
    {"FRACTURE, FEMUR, CLOSED", anyone, InWard | AtEr, Orthopaedic, FemurFilm | Operation | Transfusion, of(Fall),
     "Pain and swelling of the thigh after a fall", "Since the fall"},
    {"FRACTURE, DISTAL RADIUS, CLOSED", anyone, AtEr | AtClinic, Orthopaedic, 0, of(Fall) | of(FollowUp),
     "Pain and swelling of the wrist after a fall", "Since the fall"},
    {"OSTEOARTHRITIS, KNEE", {40, 200}, AtClinic, Orthopaedic, 0, of(JointPain) | of(FollowUp),
     "Pain of both knees on walking", "Two years"},
    {"MECHANICAL LOW BACK PAIN", adults, AtEr | AtClinic, Orthopaedic, 0, of(BackPain), "Low back pain after lifting", "Three days"},
    {"URETEROLITHIASIS", adults, Anywhere, Surgical, Ultrasound | Lithotripsy, of(FlankPain) | of(AbdominalPain),
     "Right flank pain radiating to the groin", "Two days", doctorsOf({kUrologist})},
    {"LACERATED WOUND, HAND", anyone, AtEr | AtClinic, Surgical, 0, of(Wound) | of(FollowUp),
     "Wound of the hand from a kitchen knife", "A few hours"},
    {"DOG BITE, CATEGORY II", anyone, AtEr | AtClinic, Surgical, 0, of(AnimalBite) | of(FollowUp),
     "Bitten by a neighbour's dog", "Since yesterday"},
    {"UTERINE MYOMA", {30, 49, true}, AtClinic, Gynaecological, Ultrasound, of(AbdominalPain),
     "Heavy menstrual bleeding and lower abdominal pain", "Six months"},
};
const char* const kDelivery = "PREGNANCY UTERINE, TERM, IN LABOR";  // the OB ward's patients
const char* const kPregnancy = "PREGNANCY UTERINE, 24 WEEKS AOG";   // the OB clinic's
const char* const kPrenatal = "PRENATAL CHECK-UP";  // at the OB clinic only
// The doctors' specializations, in the order of the k... constants above.
const char* const specializations[] = {
    "INTERNAL MEDICINE", "PEDIATRICS", "OBSTETRICS-GYNECOLOGY", "GENERAL SURGERY", "ORTHOPEDICS", "FAMILY MEDICINE",
    "CARDIOLOGY", "NEUROLOGY", "ANESTHESIOLOGY", "PULMONOLOGY", "NEPHROLOGY", "ENT", "OPHTHALMOLOGY", "UROLOGY"};
struct Clinic {
    const char* id;
    Fit fit;
    int specialization;  // its doctors'
    int field;           // the diagnoses it sees
};
const Clinic clinics[] = {{"OPD-IM", adults, 0, Medical},      {"OPD-PED", children, 1, Medical},
                          {"OPD-OB", childbearing, 2, Gynaecological}, {"OPD-SURG", anyone, 3, Surgical},
                          {"OPD-FM", anyone, kFamilyPhysician, Medical},     {"OPD-ORTHO", anyone, 4, Orthopaedic}};

using DemoFit::kClinicOpens;
int clinicCloses(int julianDay) { return DemoFit::clinicCloses(QDate::fromJulianDay(julianDay)); }

struct Item {
    const char* revenue;
    const char* id;
    const char* name;
    int price;  // pesos
    int workup;  // the diagnoses' workup it belongs to; 0: any stay's
};
const Item items[] = {
    {"LB", "LB0001", "COMPLETE BLOOD COUNT", 250, 0}, {"LB", "LB0002", "URINALYSIS", 120, 0},
    {"LB", "LB0003", "FASTING BLOOD SUGAR", 150, 0}, {"LB", "LB0004", "CREATININE", 180, 0},
    {"LB", "LB0005", "SODIUM / POTASSIUM", 420, 0}, {"LB", "LB0006", "DENGUE NS1 ANTIGEN", 1200, FeverTests},
    {"XR", "XR0001", "CHEST X-RAY PA", 450, 0}, {"XR", "XR0002", "X-RAY, FEMUR AP/LAT", 900, FemurFilm},
    {"US", "US0001", "WHOLE ABDOMEN ULTRASOUND", 1800, Ultrasound}, {"PH", "PH0001", "PARACETAMOL 500MG TAB", 5, 0},
    {"PH", "PH0002", "AMOXICILLIN 500MG CAP", 12, 0}, {"PH", "PH0003", "CEFUROXIME 750MG VIAL", 380, 0},
    {"PH", "PH0004", "D5LR 1L", 95, 0}, {"PH", "PH0005", "OMEPRAZOLE 40MG VIAL", 210, 0},
    {"PH", "PH0006", "METFORMIN 500MG TAB", 4, Diabetes}, {"CS", "CS0001", "IV SET", 85, 0},
    {"CS", "CS0002", "SYRINGE 5CC", 12, 0}, {"CS", "CS0003", "IV CANNULA G20", 65, 0},
    {"CS", "CS0004", "EXAMINING GLOVES (PAIR)", 10, 0}, {"OX", "OX0001", "OXYGEN PER HOUR", 60, 0},
    {"OR", "OR0001", "OPERATING ROOM FEE, MINOR", 3500, Operation},
    {"DR", "DR0001", "DELIVERY ROOM FEE", 2800, Delivery},
};
constexpr int kOperatingRoom = 20;  // billed once on every operated stay, as the delivery room on every delivery
constexpr int kDeliveryRoom = 21;
// An item drawn among a stay's charges: the common ones and its diagnosis's tests.
bool drawnFor(const Item& item, int workup)
{
    return item.workup == 0 || (item.workup & workup & ~(Operation | Delivery)) != 0;
}

constexpr int kSchoolAge = 5;  // a student from here
constexpr int kErBeds = 20;       // ER-01 to ER-20
constexpr int kErBedsDrawn = 12;  // a bed is drawn among the first twelve; the next free one is taken
constexpr int kThroughEr = 60;  // out of a hundred admissions that may (not deliveries), those that come through the ER

// A moment (minutes) moved out of the night: from 22:00 back into the two hours before, before 06:00 on
// into the two hours after.
int byDay(int minute)
{
    const int of = minute % 1440;
    if (of >= 22 * 60)
        return minute - 120;
    if (of < 6 * 60)
        return minute - of + 6 * 60 + of / 3;
    return minute;
}

// The wards send their notices by day, from six in the morning to nine in the evening, and order a
// discharge six hours or more after the admission.
constexpr int kWardDayBegins = 6 * 60;
constexpr int kWardDayEnds = 21 * 60;
constexpr int kOrderedAfter = 6 * 60;
// The last moment of the wards' day at or before a moment (minutes from Julian day 0): one in the night goes
// back into the last hour of the evening before.
qint64 wardAtOrBefore(qint64 minute)
{
    const qint64 day = minute / 1440;
    const int of = static_cast<int>(minute % 1440);
    if (of >= kWardDayBegins && of < kWardDayEnds)
        return minute;
    return (of >= kWardDayEnds ? day : day - 1) * 1440 + kWardDayEnds - 1 - of % 60;
}

// Whole years from a birth day to a day (Julian day numbers).
int yearsOld(int birthDay, int day)
{
    const QDate birth = QDate::fromJulianDay(birthDay);
    const QDate on = QDate::fromJulianDay(day);
    const int years = on.year() - birth.year();
    return birth.addYears(years) > on ? years - 1 : years;
}

struct Room {
    std::string id;
    int rate;
    size_t index;  // into the generator's rooms and their beds
};

// When the beds of a room (or the ER) are taken: the end of each stay in it,
// the stays in order of their beginning. One patient to a bed at a time.
class Beds {
public:
    explicit Beds(int beds) : beds_(beds) {}
    // Whether a bed is free at a moment no earlier than the last stay's beginning.
    bool freeAt(qint64 at)
    {
        ends_.erase(std::remove_if(ends_.begin(), ends_.end(), [at](qint64 end) { return end <= at; }), ends_.end());
        return static_cast<int>(ends_.size()) < beds_;
    }
    void take(qint64 until) { ends_.push_back(until); }

private:
    int beds_;
    std::vector<qint64> ends_;
};
constexpr qint64 kStillIn = std::numeric_limits<qint64>::max();

struct Patient {
    int firstDay = 0;  // day number of the first visit (registration)
    int birthDay = 0;
    bool male = false;
    int surname = 0, middle = 0, first = 0;
    int place = 0, barangay = 0, street = 0, house = 0;
    int civil = 0, religion = 0, occupation = 0;
    std::string hospNum;
    std::string qelNum;
    const char* qelClass = nullptr;
    int expiryDay = 0;
    bool noMiddleName = false;
};

enum class Kind : char { In, Out, Er };

struct Visit {
    int patient;
    int day;
    int minute;  // of the day
    Kind kind;
    bool ongoing;  // still in the hospital now: admitted, in the ER or being seen at a clinic
    int toWard = 0;          // an ER visit that ends in an admission: its minutes until then
    bool throughEr = false;  // an admission from the ER visit before it
    bool delivery = false;   // an admission to the OB ward
};

// ---- text helpers -----------------------------------------------------------

class Dates {
public:
    Dates(int firstJulian, int lastJulian) : first_(firstJulian)
    {
        for (int j = firstJulian; j <= lastJulian; ++j) {
            const QDate d = QDate::fromJulianDay(j);
            char buf[16];
            std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year(), d.month(), d.day());
            days_.emplace_back(buf);
        }
    }
    // "yyyy-MM-dd HH:mm:ss.000" for a day number and a minute of the day (may overflow into later days)
    std::string at(int julian, int minute) const
    {
        julian += minute / 1440;
        minute %= 1440;
        char buf[40];
        std::snprintf(buf, sizeof buf, "%s %02d:%02d:00.000", day(julian).c_str(), minute / 60, minute % 60);
        return buf;
    }
    std::string date(int julian) const { return day(julian) + " 00:00:00.000"; }
    const std::string& day(int julian) const
    {
        const int i = std::clamp(julian - first_, 0, static_cast<int>(days_.size()) - 1);
        return days_[static_cast<size_t>(i)];
    }

private:
    int first_;
    std::vector<std::string> days_;
};

// ---- SQLite --------------------------------------------------------------

[[noreturn]] void sqliteFailure(sqlite3* db, const char* what)
{
    throw DbError(sqlite3_extended_errcode(db), kSource,
                  QStringLiteral("%1 (in: %2)").arg(QString::fromUtf8(sqlite3_errmsg(db)), QString::fromUtf8(what)));
}

void exec(sqlite3* db, const char* sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        sqliteFailure(db, sql);
}

class Insert {
public:
    Insert(sqlite3* db, const char* sql) : db_(db), sql_(sql)
    {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &st_, nullptr) != SQLITE_OK)
            sqliteFailure(db, sql);
    }
    ~Insert() { sqlite3_finalize(st_); }
    Insert(const Insert&) = delete;
    Insert& operator=(const Insert&) = delete;

    Insert& text(const std::string& s) { return text(s.c_str(), static_cast<int>(s.size())); }
    Insert& text(const char* s) { return s ? text(s, static_cast<int>(std::strlen(s))) : null(); }
    Insert& text(const char* s, int n)
    {
        sqlite3_bind_text(st_, ++at_, s, n, SQLITE_TRANSIENT);
        return *this;
    }
    Insert& number(qint64 v)
    {
        sqlite3_bind_int64(st_, ++at_, v);
        return *this;
    }
    Insert& money(double v)
    {
        sqlite3_bind_double(st_, ++at_, v);
        return *this;
    }
    Insert& null()
    {
        sqlite3_bind_null(st_, ++at_);
        return *this;
    }
    void run() { runIf(true); }
    // Drops the row bound so far when it is not to be written.
    void runIf(bool write)
    {
        if (write && sqlite3_step(st_) != SQLITE_DONE)
            sqliteFailure(db_, sql_);
        sqlite3_reset(st_);
        at_ = 0;
    }

private:
    sqlite3* db_;
    const char* sql_;
    sqlite3_stmt* st_ = nullptr;
    int at_ = 0;
};

qint64 count(sqlite3* db, const char* sql)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        sqliteFailure(db, sql);
    const qint64 n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
    sqlite3_finalize(st);
    return n;
}

std::string digits(int value, int width, const char* prefix = "")
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s%0*d", prefix, width, value);
    return buf;
}

// Numbers kept free for stays made after the generator at known moments, each
// kept as the stays before it are numbered: temp.<table> (At, IdNum, Kind).
class KeptNumbers {
public:
    KeptNumbers(sqlite3* db, const char* table, std::function<std::string()> next)
        : next_(std::move(next)), sql_(created(db, table)), insert_(db, sql_.c_str())
    {
    }
    void add(const QDateTime& at, const char* kind)
    {
        later_.push_back({at.date().toJulianDay() * 1440 + at.time().msecsSinceStartOfDay() / 60000, kind});
        std::stable_sort(later_.begin(), later_.end(), [](const Later& a, const Later& b) { return a.at < b.at; });
    }
    // Keeps a number for every moment up to the one given, in their order.
    template <class F>
    void keepUntil(qint64 at, F&& text)
    {
        for (; kept_ < later_.size() && later_[kept_].at <= at; ++kept_)
            insert_.text(text(later_[kept_].at)).text(next_()).text(later_[kept_].kind).run();
    }

private:
    struct Later {
        qint64 at;
        const char* kind;
    };
    // Creates the table; the statement that fills it.
    static std::string created(sqlite3* db, const char* table)
    {
        exec(db, (std::string("CREATE TEMP TABLE ") + table
                  + " (At varchar(23) NOT NULL, IdNum varchar(10) NOT NULL, Kind varchar(1) NOT NULL)").c_str());
        return std::string("INSERT INTO temp.") + table + " (At, IdNum, Kind) VALUES (?, ?, ?)";
    }
    std::function<std::string()> next_;
    std::string sql_;
    Insert insert_;
    std::vector<Later> later_;
    size_t kept_ = 0;
};

// ---- the generator --------------------------------------------------------

class Generator {
public:
    Generator(sqlite3* db, const DemoOptions& o)
        : db_(db), options_(o), random_(o.seed),
          today_(o.today),
          todayJulian_(static_cast<int>(today_.toJulianDay())),
          firstJulian_(todayJulian_ - 6 * 365),
          nowMinute_(o.time.msecsSinceStartOfDay() / 60000),
          dates_(todayJulian_ - 100 * 366, todayJulian_ + 30)
    {
        int total = 0;
        for (const Weighted& w : surnames)
            total += w.weight;
        cumulative_.reserve(std::size(surnames));
        int sum = 0;
        for (const Weighted& w : surnames)
            cumulative_.push_back(sum += w.weight);
        surnameTotal_ = total;
    }

    DemoSummary run()
    {
        settings();
        revenueCodes();
        rooms();
        doctors();
        employees();
        diagnosisList();
        patients();
        firstNames();
        return summary_;
    }

private:
    int surname()
    {
        const int r = random_.below(surnameTotal_);
        return static_cast<int>(std::upper_bound(cumulative_.begin(), cumulative_.end(), r) - cumulative_.begin());
    }

    // Who attends a patient of an age with a diagnosis (null: a pregnancy): a surgeon, an orthopaedist
    // or an obstetrician what is theirs; an illness a child's paediatrician, an adult's internist or
    // the diagnosis's specialist, or in the ER a family physician. Anaesthesiologists, ENT and eye
    // doctors attend none of these.
    static unsigned attending(const Diagnosis* d, int age, bool ward)
    {
        if (!d || d->field == Gynaecological)
            return doctorsOf({kObstetrician});
        const bool child = children.fits(age, false);
        if (d->field == Orthopaedic)
            return doctorsOf({kOrthopaedist});
        if (d->field == Surgical)
            return doctorsOf({kSurgeon}) | (child ? 0 : d->specialists);
        return (ward ? 0 : doctorsOf({kFamilyPhysician}))
               | (child ? doctorsOf({kPaediatrician}) : doctorsOf({kInternist}) | d->specialists);
    }

    // A doctor of one of the specializations.
    const std::string& doctorFor(unsigned specializations)
    {
        std::vector<int> fitting;
        for (size_t i = 0; i < doctors_.size(); ++i) {
            if ((specializations & (1u << doctors_[i].specialization)) != 0)
                fitting.push_back(static_cast<int>(i));
        }
        return doctors_[static_cast<size_t>(fitting.at(static_cast<size_t>(random_.below(static_cast<int>(fitting.size())))))].id;
    }

    // The first of count places, from the one drawn on, with a bed free at a moment; the one drawn
    // when all are taken (a hospital of the benchmarks' size has more patients in than beds).
    template <class F>
    static int freeBed(int drawn, int count, qint64 at, F&& beds)
    {
        for (int k = 0; k < count; ++k) {
            const int i = (drawn + k) % count;
            if (beds(i).freeAt(at))
                return i;
        }
        return drawn;
    }

    // A diagnosis made in all of the places given, of a field (0: any), that fits the patient; null when none does.
    const Diagnosis* diagnosisFor(int age, bool male, int where, int field = 0)
    {
        auto fits = [&](const Diagnosis& d) {
            return (d.seen & where) == where && d.fit.fits(age, male) && (field == 0 || (d.field & field) != 0);
        };
        const Diagnosis& d = diagnoses[random_.pickWhere(diagnoses, fits)];
        return fits(d) ? &d : nullptr;
    }

    // What the patient came with: one of the diagnosis's complaints the patient can tell of there.
    const char* complaintFor(const Diagnosis& d, int age, bool atClinic)
    {
        int fitting[Complaints];
        int n = 0;
        for (int c = 0; c < Complaints; ++c) {
            if ((d.complaints & of(Complaint(c))) != 0 && age >= complaints[c].minAge && (atClinic || c != FollowUp))
                fitting[n++] = c;
        }
        return complaints[n == 0 ? Fever : fitting[random_.below(n)]].text;
    }

    // The diagnoses for the SQL steps: what each calls for, what brings its patients and its field.
    void diagnosisList()
    {
        exec(db_, "CREATE TEMP TABLE demo_diagnosis (Diagnosis varchar(250) PRIMARY KEY, Workup int NOT NULL, "
                  "History varchar(250) NOT NULL, Lasted varchar(50) NOT NULL, Field int NOT NULL); "
                  "CREATE TEMP TABLE demo_complaint (Diagnosis varchar(250) NOT NULL, Complaint varchar(250) NOT NULL, "
                  "MinAge int NOT NULL)");
        Insert diagnosis(db_, "INSERT INTO temp.demo_diagnosis (Diagnosis, Workup, History, Lasted, Field) VALUES (?,?,?,?,?)");
        Insert complaint(db_, "INSERT INTO temp.demo_complaint (Diagnosis, Complaint, MinAge) VALUES (?,?,?)");
        for (const Diagnosis& d : diagnoses) {
            diagnosis.text(d.text).number(d.workup).text(d.history).text(d.lasted).number(d.field).run();
            for (int c = 0; c < Complaints; ++c) {
                if ((d.complaints & of(Complaint(c))) != 0)
                    complaint.text(d.text).text(complaints[c].text).number(complaints[c].minAge).run();
            }
        }
        diagnosis.text(kDelivery).number(Delivery).text("Labour pains since early morning").text("Since early morning")
            .number(Gynaecological).run();
        diagnosis.text(kPregnancy).number(0).text("Prenatal check-up").text("24 weeks of pregnancy").number(Gynaecological).run();
    }

    void settings()
    {
        Insert in(db_, "INSERT INTO PATIENT_DATA.tbHospitalInfo (Company, Address1, Address2, Title, TinNo, TelNo, "
                       "MTSServerName, ClientName) VALUES (?,?,?,?,?,?,?,?)");
        in.text("BAGONG PAG-ASA GENERAL HOSPITAL").text("1120 MAGSAYSAY BOULEVARD, SAMPALOC, MANILA")
            .text("METRO MANILA, PHILIPPINES").text("MEDICAL SOCIAL SERVICE").text("000-123-456-000")
            .text("(02) 8711-2345").text("APPSERVER").text("BPGH").run();
    }

    void revenueCodes()
    {
        static const char* const codes[][3] = {
            {"RA", "ROOM AND BOARD", "N"}, {"MD", "DOCTORS' FEES", "N"}, {"PP", "PAYMENTS", "N"},
            {"QF", "MEDICAL SOCIAL SERVICE DISCOUNT", "N"}, {"LB", "LABORATORY", "Y"}, {"XR", "RADIOLOGY", "Y"},
            {"US", "ULTRASOUND", "Y"}, {"PH", "PHARMACY", "Y"}, {"CS", "CENTRAL SUPPLY", "Y"},
            {"OX", "OXYGEN", "Y"}, {"OR", "OPERATING ROOM", "Y"}, {"DR", "DELIVERY ROOM", "Y"},
            {"ER", "EMERGENCY ROOM", "Y"}, {"OP", "OUT-PATIENT CONSULTATION", "N"}};
        Insert in(db_, "INSERT OR REPLACE INTO BUILD_FILE.tbCoRevenueCode (RevenueID, ItemName, Rwith, RecordStatus) "
                       "VALUES (?,?,?,'A')");
        for (const auto& c : codes)
            in.text(c[0]).text(c[1]).text(c[2]).run();
    }

    void rooms()
    {
        Insert in(db_, "INSERT OR REPLACE INTO BUILD_FILE.tbCoRoom (RoomID, Description, StationID, RoomClass, "
                       "RoomRate, Beds, RecordStatus) VALUES (?,?,?,?,?,?,'A')");
        auto add = [&](const std::string& id, const std::string& description, const char* station, const char* cls,
                       int rate, int beds) {
            in.text(id).text(description).text(station).text(cls).money(rate).number(beds).run();
            rooms_.push_back(Room{id, rate, rooms_.size()});
            roomBeds_.emplace_back(beds);
        };
        for (int i = 1; i <= 12; ++i)
            add(digits(i, 2, "W2"), digits(i, 2, "WARD 2 ROOM "), "NS2", "WARD", 800, 6);
        for (int i = 1; i <= 8; ++i)
            add(digits(i, 2, "PW"), digits(i, 2, "PEDIA WARD "), "NS2P", "WARD", 800, 6);
        for (int i = 1; i <= 6; ++i)
            add(digits(i, 2, "OB"), digits(i, 2, "OB WARD "), "NS2O", "WARD", 900, 6);
        for (int i = 1; i <= 10; ++i)
            add(digits(i, 2, "S3"), digits(300 + i, 3, "SEMI-PRIVATE "), "NS3", "SEMI-PRIVATE", 1800, 2);
        for (int i = 1; i <= 16; ++i)
            add(digits(i, 2, "P4"), digits(400 + i, 3, "PRIVATE "), "NS4", "PRIVATE", 3500, 1);
        for (int i = 1; i <= 6; ++i)
            add(digits(i, 1, "ICU"), digits(i, 1, "INTENSIVE CARE UNIT BED "), "ICU", "ICU", 6500, 1);
        // the paediatric wards take children only, the OB wards deliveries only
        for (const Room& r : rooms_)
            (r.id.compare(0, 2, "PW") == 0 ? childRooms_ : r.id.compare(0, 2, "OB") == 0 ? obRooms_ : adultRooms_).push_back(r);
    }

    void doctors()
    {
        Insert in(db_, "INSERT OR REPLACE INTO BUILD_FILE.tbCoDoctor (DoctorID, LastName, FirstName, MiddleName, "
                       "Specialization, LicenseNo, RecordStatus) VALUES (?,?,?,?,?,?,'A')");
        for (int i = 1; i <= 40; ++i) {
            const std::string id = digits(i, 4, "D");
            const bool male = random_.chance(50);
            in.text(id).text(surnames[static_cast<size_t>(surname())].name)
                .text(male ? random_.pick(maleNames) : random_.pick(femaleNames))
                .text(surnames[static_cast<size_t>(surname())].name)
                .text(specializations[static_cast<size_t>((i - 1) % std::size(specializations))])
                .text(digits(random_.between(60000, 140000), 7)).run();
            doctors_.push_back(Doctor{id, static_cast<int>((i - 1) % std::size(specializations))});
        }
    }

    void employees()
    {
        struct Employee {
            const char* code;
            const char* last;
            const char* first;
            const char* middle;
            const char* position;
            const char* licence;
        };
        static const Employee staff[] = {
            {"E0101", "SANTOS", "MARIA LOURDES", "REYES", "MEDICAL SOCIAL WORKER IV (HEAD)", "0004512"},
            {"E0102", "DIMAANO", "ROSARIO", "CRUZ", "MEDICAL SOCIAL WORKER III", "0007788"},
            {"E0103", "VILLANUEVA", "JOCELYN", "MANALO", "MEDICAL SOCIAL WORKER II", "0011234"},
            {"E0104", "PAMINTUAN", "ARNEL", "GARCIA", "MEDICAL SOCIAL WORKER II", "0012876"},
            {"E0105", "LACSAMANA", "KRISTINE", "DE LEON", "MEDICAL SOCIAL WORKER I", "0015530"},
            {"E0106", "UMALI", "JOHN PAUL", "TAGLE", "MEDICAL SOCIAL WORKER I", "0016021"},
            {"E0107", "ESGUERRA", "LEONORA", "BAUTISTA", "SOCIAL WELFARE AIDE", nullptr},
            {"E0108", "MAGSINO", "RAMIL", "DIZON", "CLERK", nullptr},
        };
        Insert in(db_, "INSERT OR REPLACE INTO main.tbQELEmployee (EmployeeCode, LastName, FirstName, MiddleName, "
                       "Position, LicenseNumber, Status) VALUES (?,?,?,?,?,?,'A')");
        for (const Employee& e : staff)
            in.text(e.code).text(e.last).text(e.first).text(e.middle).text(e.position).text(e.licence).run();
    }

    // The patients' first names, for the households (temp.demo_first_name: Sex, i from 0, Name).
    void firstNames()
    {
        exec(db_, "CREATE TEMP TABLE demo_first_name (Sex char(1), i int, Name varchar(30), PRIMARY KEY (Sex, i))");
        Insert in(db_, "INSERT INTO temp.demo_first_name (Sex, i, Name) VALUES (?,?,?)");
        for (size_t i = 0; i < std::size(maleNames); ++i)
            in.text("M").number(static_cast<qint64>(i)).text(maleNames[i]).run();
        for (size_t i = 0; i < std::size(femaleNames); ++i)
            in.text("F").number(static_cast<qint64>(i)).text(femaleNames[i]).run();
    }

    void patients()
    {
        const int n = std::max(0, options_.patients);
        std::vector<Patient> people(static_cast<size_t>(n));
        std::vector<Visit> visits;
        visits.reserve(static_cast<size_t>(n) * 3);
        // A hospital has a few hundred patients in at any time, whatever the size of its records;
        // each of these "recent" patients is in the hospital now on the last visit.
        const int recentPatients = std::min(std::max(n / 8, 6), 400);
        const qint64 nowAt = static_cast<qint64>(todayJulian_) * 1440 + nowMinute_;
        // those in the ER now: as many as an ordinary day's, one in thirty of those in the hospital (the
        // unit's day brings one where none is)
        const int kInTheErNow = recentPatients / 30;
        int inTheErNow = 0;
        static const int visitCounts[] = {1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 4, 4, 5, 10};  // 2.5 on average
        static const char* const classes[] = {"A", "B", "B", "C1", "C1", "C1", "C2", "C2", "C2", "C3", "C3", "D", "D"};
        for (int i = 0; i < n; ++i) {
            Patient& p = people[static_cast<size_t>(i)];
            p.male = random_.chance(48);
            p.surname = surname();
            p.middle = surname();
            p.first = random_.below(40);
            const int age = random_.chance(20) ? random_.between(0, 12) : random_.between(13, 90);
            // the youngest were born some days before today: nobody is seen on the day of birth
            p.birthDay = std::min(todayJulian_ - age * 365 - random_.below(365), todayJulian_ - 2);
            p.place = random_.below(static_cast<int>(std::size(places)));
            p.barangay = random_.below(static_cast<int>(std::size(barangays)));
            p.street = random_.below(static_cast<int>(std::size(streets)));
            p.house = random_.between(1, 2500);
            p.civil = age < 20 ? 0 : random_.below(4);
            p.religion = random_.below(static_cast<int>(std::size(religions)));
            const int years = yearsOld(p.birthDay, todayJulian_);
            p.occupation = years < kSchoolAge ? kNoOccupation
                           : age < 20         ? kStudent
                                              : random_.pickWhere(occupations, [&](const Term& t) { return t.fit.fits(years, p.male); });
            const bool recent = i % std::max(n / recentPatients, 1) == 0;
            const int visitsOf = visitCounts[random_.below(20)];
            const int span = todayJulian_ - firstJulian_;
            p.firstDay = recent && visitsOf == 1 ? todayJulian_ - random_.below(10) : firstJulian_ + random_.below(span);
            p.firstDay = std::max(p.firstDay, p.birthDay + 1);
            for (int v = 0; v < visitsOf; ++v) {
                int day = v == 0 ? p.firstDay : p.firstDay + random_.below(std::max(todayJulian_ - p.firstDay, 1) + 1);
                if (recent && v == visitsOf - 1)
                    day = std::max(p.firstDay, todayJulian_ - random_.below(10));
                const int roll = random_.below(100);
                bool ongoing = recent && v == visitsOf - 1;
                // most of those in the hospital now are admitted
                Kind kind = roll < (ongoing ? 60 : 33) ? Kind::In : roll < 91 ? Kind::Out : Kind::Er;
                int minute = kind == Kind::Out ? random_.between(kClinicOpens, 16 * 60) : random_.below(1440);
                // at a clinic right now, unless the clinics are closed: then in the ER, which holds no more
                // patients than on any day; the others came and went on the day drawn
                const bool clinicsOpen = nowMinute_ >= kClinicOpens && nowMinute_ < clinicCloses(todayJulian_);
                if (ongoing && (kind == Kind::Er || (kind == Kind::Out && !clinicsOpen))) {
                    if (inTheErNow < kInTheErNow) {
                        kind = Kind::Er;
                        ++inTheErNow;
                    } else {
                        ongoing = false;
                    }
                }
                if (ongoing && kind != Kind::In) {
                    // in the ER or at a clinic right now: came in during the last few hours, the evening
                    // before when the day has just begun (not before birth)
                    const qint64 at = std::max(nowAt - random_.below(kind == Kind::Er ? 300 : 90),
                                               static_cast<qint64>(p.birthDay + 1) * 1440);
                    day = static_cast<int>(at / 1440);
                    minute = static_cast<int>(at % 1440);
                } else if (day == todayJulian_ && minute > nowMinute_) {
                    // nothing has happened after "now": what was drawn for later today came at that hour the
                    // day before, so the hours before the moment hold a day's arrivals whatever its hour
                    if (day - 1 > p.birthDay)
                        --day;
                    else
                        minute = nowMinute_;
                }
                if (kind == Kind::Out) {
                    // the clinics take patients until an hour before they close; when they are closed the ER does
                    const int closes = clinicCloses(day);
                    int latest = closes - 60;
                    if (day == todayJulian_)
                        latest = std::min(latest, nowMinute_);
                    if (ongoing && nowMinute_ >= closes)
                        latest = -1;
                    if (latest < kClinicOpens)
                        kind = Kind::Er;
                    else if (minute < kClinicOpens || minute > latest)
                        minute = random_.between(kClinicOpens, latest);
                }
                Visit visit{i, day, minute, kind, ongoing};
                if (kind == Kind::In) {
                    visit.delivery = childbearing.fits(yearsOld(p.birthDay, day), p.male) && random_.chance(35);
                    // many come through the ER: the ER visit ends as the admission begins, on its day, and is one
                    // of the patient's visits (the next one drawn goes; the last of those in now stays theirs)
                    const int lead = std::min(random_.between(60, 360), minute);
                    const bool nextGoes = v + 1 < visitsOf && !(recent && v + 2 == visitsOf);
                    if (!visit.delivery && random_.chance(kThroughEr) && lead >= 30 && (nextGoes || ongoing)) {
                        visit.throughEr = true;
                        visits.push_back(Visit{i, day, minute - lead, Kind::Er, false, lead});
                        v += nextGoes;
                    }
                }
                visits.push_back(visit);
            }
            // registered by the first visit, which may have come the day before the one drawn; nobody is
            // married on a record made before eighteen
            for (auto it = visits.rbegin(); it != visits.rend() && it->patient == i; ++it)
                p.firstDay = std::min(p.firstDay, it->day);
            if (yearsOld(p.birthDay, p.firstDay) < 18)
                p.civil = 0;
            // a woman who never married keeps no house of her own
            if (p.civil == 0 && p.occupation == kHousewife)
                p.occupation = kNoOccupation;
            p.noMiddleName = random_.chance(4);  // foundlings, foreigners
            if (random_.chance(30)) {
                p.qelClass = classes[random_.below(13)];
                p.expiryDay = p.firstDay + random_.between(180, 730);
            }
        }
        // Hospital numbers in order of registration; admission and visit numbers in order of time.
        std::vector<int> order(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            order[static_cast<size_t>(i)] = i;
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return people[static_cast<size_t>(a)].firstDay < people[static_cast<size_t>(b)].firstDay;
        });
        int caseNumber = 0;
        for (size_t k = 0; k < order.size(); ++k) {
            Patient& p = people[static_cast<size_t>(order[k])];
            p.hospNum = digits(100001 + static_cast<int>(k), 8);
            if (p.qelClass) {
                const QDate year = QDate::fromJulianDay(p.firstDay);
                // the year and a six-digit count, as the unit's generator gives them (ten characters)
                p.qelNum = std::to_string(year.year()) + digits(++caseNumber, 6);
            }
        }
        std::stable_sort(visits.begin(), visits.end(), [](const Visit& a, const Visit& b) {
            return a.day != b.day ? a.day < b.day : a.minute < b.minute;
        });

        Insert master(db_, "INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName, FirstName, MiddleName, Suffix, Sex, "
                           "BirthDate, BirthPlace, CivilStatus, Nationality, Religion, Occupation, Address, "
                           "CityMunicipality, Province, ZipCode, TelNo, DateRegistered, QELNum, QELClassification, "
                           "QELDiscountExpiry) VALUES (?,?,?,?,?,?,?,?,?,'FILIPINO',?,?,?,?,?,?,?,?,?,?,?)");
        static const char* const civil[] = {"S", "M", "W", "X"};
        for (int i : order) {
            const Patient& p = people[static_cast<size_t>(i)];
            const Place& place = places[static_cast<size_t>(p.place)];
            const std::string address = std::to_string(p.house) + " " + streets[static_cast<size_t>(p.street)] + ", "
                + barangays[static_cast<size_t>(p.barangay)];
            const bool junior = p.male && random_.chance(4);
            master.text(p.hospNum).text(surnames[static_cast<size_t>(p.surname)].name)
                .text(p.male ? maleNames[static_cast<size_t>(p.first)] : femaleNames[static_cast<size_t>(p.first)])
                .text(p.noMiddleName ? nullptr : surnames[static_cast<size_t>(p.middle)].name);
            if (junior)
                master.text("JR.");
            else
                master.null();
            master.text(p.male ? "M" : "F").text(dates_.date(p.birthDay)).text(place.city).text(civil[p.civil])
                .text(religions[static_cast<size_t>(p.religion)]).text(occupations[static_cast<size_t>(p.occupation)].text)
                .text(address).text(place.city).text(place.province).text(place.zip)
                .text(digits(random_.between(10, 99), 2, "09") + digits(random_.between(0, 9999999), 7))
                .text(dates_.date(p.firstDay));
            if (p.qelClass)
                master.text(p.qelNum).text(p.qelClass).text(dates_.date(p.expiryDay));
            else
                master.null().null().null();
            master.run();
        }
        summary_.patients = n;

        Insert admission(db_, "INSERT INTO PATIENT_DATA.tbPatient (IdNum, HospNum, AdmDate, DcrDate, BillingDate, "
                              "RoomID, DoctorID, PatientClass, AdmType, AdmDiagnosis, AdmittedBy) "
                              "VALUES (?,?,?,?,?,?,?,?,?,?,?)");
        Insert visit(db_, "INSERT INTO PATIENT_DATA.tbOutPatient (IdNum, HospNum, AdmDate, DcrDate, BillingDate, "
                          "OPDType, DepartmentID, RoomID, DoctorID, PatientType, ChiefComplaint, AdmDiagnosis) "
                          "VALUES (?,?,?,?,?,?,?,?,?,?,?,?)");
        Insert inBill(db_, "INSERT INTO BILLING.tbBillDailyBill (IdNum, HospNum, TransDate, RevenueID, ItemID, "
                           "Description, Quantity, Amount, DrCr, RefNum, LocationID, UserID) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)");
        Insert outBill(db_, "INSERT INTO BILLING.tbBillOPDailyOut (IdNum, HospNum, TransDate, RevenueID, ItemID, "
                            "Description, Quantity, Amount, DrCr, RefNum, LocationID, UserID) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)");
        Insert notice(db_, "INSERT INTO main.tbQELDischargeNotice (IDNUM, HospNum, NoticeDate, OrderedDate, "
                           "DischargeNurse, Remarks, ClearDate, UserId, ClearRemarks) VALUES (?,?,?,?,?,?,?,?,?)");
        static const char* const nurses[] = {"RN L. CASTRO", "RN M. ESPIRITU", "RN J. DIZON", "RN A. FAJARDO",
                                             "RN P. GALANG", "RN C. HIDALGO"};
        static const char* const noticeRemarks[] = {"MAY GO HOME", "HOME PER MD ORDER", "FOR DISCHARGE TODAY",
                                                    "DISCHARGE AGAINST MEDICAL ADVICE", "TRANSFER TO OTHER HOSPITAL"};
        static const char* const clearers[] = {"E0102", "E0103", "E0104", "E0105", "E0106"};
        auto atMinute = [&](qint64 absolute) {
            return dates_.at(static_cast<int>(absolute / 1440), static_cast<int>(absolute % 1440));
        };
        const qint64 now = static_cast<qint64>(todayJulian_) * 1440 + nowMinute_;
        auto isPast = [&](int day, int minute) {
            return static_cast<qint64>(day) * 1440 + minute <= static_cast<qint64>(todayJulian_) * 1440 + nowMinute_;
        };
        int inNumber = 240000;
        int outNumber = 0;
        int receipt = 500000;
        // The stays made later at known moments (the unit's morning, M; the residents' clinic visits, R) get
        // numbers in their places among the others, in temp.demo_admission_number and temp.demo_visit_number.
        KeptNumbers laterAdmissions(db_, "demo_admission_number", [&] { return std::to_string(++inNumber); });
        for (int k = 0; k < DemoReports::kAdmissions; ++k)
            laterAdmissions.add(DemoReports::admittedAt(options_, k), "M");
        KeptNumbers laterVisits(db_, "demo_visit_number", [&] { return digits(++outNumber, 7) + "B"; });
        for (const QDateTime& at : DemoReports::visitsAt(options_))
            laterVisits.add(at, "M");
        for (const QDateTime& at : DemoStatements::residentVisitsAt(options_))
            laterVisits.add(at, "R");
        // A patient is in one place at a time: a visit drawn while the last one lasts is not written
        // (its draws are still made, and its numbers stay unused, so the others come out the same).
        std::vector<qint64> busyUntil(static_cast<size_t>(n), 0);
        // The ER visit an admission comes from: when it ends, and what it found.
        std::vector<qint64> erUntil(static_cast<size_t>(n), -1);
        std::vector<const Diagnosis*> erFound(static_cast<size_t>(n), nullptr);
        std::vector<Beds> erBeds(kErBeds, Beds(1));
        for (const Visit& v : visits) {
            const Patient& p = people[static_cast<size_t>(v.patient)];
            const int age = yearsOld(p.birthDay, v.day);
            const qint64 startsAt = static_cast<qint64>(v.day) * 1440 + v.minute;
            const bool keep = startsAt >= busyUntil[static_cast<size_t>(v.patient)];
            // the unit's card holders are served as service patients; the others now and then
            const bool service = random_.chance(p.qelClass ? 100 : 45);
            const char* payClass = service ? "S" : "P";
            if (v.kind == Kind::In) {
                laterAdmissions.keepUntil(startsAt, atMinute);
                const std::string id = std::to_string(++inNumber);
                const int stay = random_.between(1, 12);
                // patients go home by day: a discharge drawn at night moves into the evening before or the
                // morning after
                const int dischargeMinute = byDay(v.minute + stay * 1440 + random_.between(-120, 240));
                const bool discharged = !v.ongoing && isPast(v.day, dischargeMinute);
                // a delivery goes to the OB ward, a child to the paediatric ward, the others to the rest
                const bool delivery = v.delivery;
                const bool fromEr = v.throughEr && erUntil[static_cast<size_t>(v.patient)] == startsAt;
                const std::vector<Room>& ward = delivery ? obRooms_ : children.fits(age, p.male) ? childRooms_ : adultRooms_;
                const int drawn = random_.below(static_cast<int>(ward.size()));
                const qint64 leavesAt = discharged ? static_cast<qint64>(v.day) * 1440 + dischargeMinute : kStillIn;
                const Room& room = ward[static_cast<size_t>(freeBed(drawn, static_cast<int>(ward.size()), startsAt, [&](int i) -> Beds& {
                    return roomBeds_[ward[static_cast<size_t>(i)].index];
                }))];
                if (keep) {
                    roomBeds_[room.index].take(leavesAt);
                    busyUntil[static_cast<size_t>(v.patient)] = leavesAt;
                }
                const Diagnosis* found = delivery ? nullptr : fromEr ? erFound[static_cast<size_t>(v.patient)]
                                                                     : diagnosisFor(age, p.male, InWard);
                const std::string& doctor = doctorFor(attending(found, age, true));
                const char* diagnosis = found ? found->text : kDelivery;
                const std::string admitted = dates_.at(v.day, v.minute);
                admission.text(id).text(p.hospNum).text(admitted);
                if (discharged)
                    admission.text(dates_.at(v.day, dischargeMinute)).text(dates_.at(v.day, dischargeMinute - 90));
                else
                    admission.null().null();
                admission.text(room.id).text(doctor).text(payClass).text(fromEr ? "E" : "D")
                    .text(diagnosis).text(digits(random_.between(1, 12), 2, "ADM")).runIf(keep);
                summary_.admissions += keep;
                // the ward's discharge notices: open ones for patients going home soon, cleared ones for the last month
                const qint64 admittedAt = static_cast<qint64>(v.day) * 1440 + v.minute;
                const qint64 dischargedAt = static_cast<qint64>(v.day) * 1440 + dischargeMinute;
                if (v.ongoing && random_.chance(35)) {
                    const qint64 drawn = now - random_.below(240);
                    if (admittedAt + 60 <= now) {
                        // sent in the wards' day, the order three quarters of an hour before
                        const qint64 at = wardAtOrBefore(drawn);
                        const qint64 ordered = wardAtOrBefore(at - 45);
                        const bool sent = keep && ordered >= admittedAt + kOrderedAfter;
                        notice.text(id).text(p.hospNum).text(atMinute(at)).text(atMinute(ordered))
                            .text(random_.pick(nurses)).text(random_.pick(noticeRemarks)).null().null().null().runIf(sent);
                        summary_.dischargeNotices += sent;
                    }
                } else if (discharged && v.day >= todayJulian_ - 30 && random_.chance(40)) {
                    // the unit clears the patient in its hours before billing does (two hours before the
                    // discharge), the ward's notice in its day two hours before that, ordered an hour before
                    // the notice
                    const qint64 cleared = DemoClock::unitAtOrBefore(dischargedAt - 120);
                    const qint64 at = wardAtOrBefore(cleared - 120);
                    const qint64 ordered = wardAtOrBefore(at - 60);
                    const bool sent = keep && ordered >= admittedAt + kOrderedAfter;
                    notice.text(id).text(p.hospNum).text(atMinute(at)).text(atMinute(ordered))
                        .text(random_.pick(nurses)).text(random_.pick(noticeRemarks)).text(atMinute(cleared))
                        .text(random_.pick(clearers)).text("CLEARED FOR DISCHARGE").runIf(sent);
                    summary_.dischargeNotices += sent;
                }
                // bill lines: charges during the stay, the discount and the payment before billing clears the patient;
                // a room day for each night of the stay as it ends (its discharge moved out of the night), one for
                // a stay within a day
                const int nights = static_cast<int>(dischargedAt / 1440) - v.day;
                const int days = discharged ? std::max(nights, 1) : std::max(todayJulian_ - v.day, 1);
                const qint64 settledAt = dischargedAt - 120;
                double total = 0;
                auto line = [&](const char* revenue, const char* item, const char* description, double qty,
                                double amount, qint64 at, const char* ref) {
                    inBill.text(id).text(p.hospNum).text(atMinute(std::min(at, now)))
                        .text(revenue).text(item).text(description).money(qty).money(amount)
                        .text(amount < 0 ? "C" : "D").text(ref).text("NS").text("BIL01").runIf(keep);
                    summary_.billLines += keep;
                    total += amount;
                };
                line("RA", room.id.c_str(), "ROOM AND BOARD", days, room.rate * days, admittedAt + 30, nullptr);
                line("MD", doctor.c_str(), "PROFESSIONAL FEE", 1, random_.between(10, 60) * 100.0, admittedAt + 30, nullptr);
                const int workup = found ? found->workup : Delivery;
                for (int special : {kDeliveryRoom, kOperatingRoom}) {
                    const Item& it = items[static_cast<size_t>(special)];
                    if ((workup & it.workup) != 0)
                        line(it.revenue, it.id, it.name, 1, it.price, admittedAt + 30, nullptr);
                }
                const int extras = random_.between(3, 7);
                std::vector<std::pair<const Item*, int>> charged;  // an item is charged once a day
                for (int k = 0; k < extras; ++k) {
                    const Item& it = items[static_cast<size_t>(
                        random_.pickWhere(items, [&](const Item& i) { return drawnFor(i, workup); }))];
                    const int qty = it.price < 50 ? random_.between(4, 30) : random_.between(1, 3);
                    const int onDay = random_.below(std::max(days, 1));
                    if (std::find(charged.begin(), charged.end(), std::make_pair(&it, onDay)) != charged.end())
                        continue;
                    charged.emplace_back(&it, onDay);
                    line(it.revenue, it.id, it.name, qty, it.price * static_cast<double>(qty),
                         admittedAt + onDay * 1440 + 30, nullptr);
                }
                if (discharged)
                    line("PP", nullptr, "PAYMENT - OFFICIAL RECEIPT", 1, -total, settledAt,
                         ("OR" + std::to_string(++receipt)).c_str());
            } else {
                const bool er = v.kind == Kind::Er;
                laterVisits.keepUntil(startsAt, atMinute);
                const std::string id = digits(++outNumber, 7) + "B";
                // a clinic visit ends by closing time
                const int length = v.toWard ? v.toWard
                                   : er     ? random_.between(120, 600)
                                            : std::min(random_.between(30, 180), clinicCloses(v.day) - v.minute);
                const Clinic* clinic = er ? nullptr
                                          : &clinics[random_.pickWhere(clinics, [&](const Clinic& c) { return c.fit.fits(age, p.male); })];
                // the ER sees what brought the patient; a clinic what it treats (the OB clinic most often a pregnancy)
                const Diagnosis* found = clinic ? diagnosisFor(age, p.male, AtClinic, clinic->field)
                                                : diagnosisFor(age, p.male, v.toWard ? AtEr | InWard : AtEr);
                const bool prenatal =
                    clinic && clinic->specialization == kObstetrician && (random_.chance(60) || !found);
                const std::string& doctor = doctorFor(clinic ? doctorsOf({clinic->specialization}) : attending(found, age, false));
                const bool done = !v.ongoing && isPast(v.day, v.minute + length);
                const qint64 leavesAt = done ? startsAt + length : kStillIn;
                if (keep) {
                    busyUntil[static_cast<size_t>(v.patient)] = leavesAt;
                    if (v.toWard) {
                        erUntil[static_cast<size_t>(v.patient)] = leavesAt;
                        erFound[static_cast<size_t>(v.patient)] = found;
                    }
                }
                visit.text(id).text(p.hospNum).text(dates_.at(v.day, v.minute));
                if (done)
                    visit.text(dates_.at(v.day, v.minute + length)).text(dates_.at(v.day, v.minute + length - 10));
                else
                    visit.null().null();
                visit.text(er ? "E" : "O").text(er ? "ER" : clinic->id);
                if (er) {
                    const int bed = freeBed(random_.below(kErBedsDrawn), kErBeds, startsAt,
                                            [&](int i) -> Beds& { return erBeds[static_cast<size_t>(i)]; });
                    if (keep)
                        erBeds[static_cast<size_t>(bed)].take(leavesAt);
                    visit.text(digits(bed + 1, 2, "ER-"));
                } else {
                    visit.null();
                }
                visit.text(doctor).text(payClass).text(prenatal ? kPrenatal : complaintFor(*found, age, !er))
                    .text(prenatal ? kPregnancy : found->text).runIf(keep);
                (er ? summary_.erVisits : summary_.outPatientVisits) += keep;
                double total = 0;
                auto line = [&](const char* revenue, const char* item, const char* description, double qty,
                                double amount, const char* ref) {
                    const qint64 at = static_cast<qint64>(v.day) * 1440 + v.minute + 20;
                    outBill.text(id).text(p.hospNum).text(atMinute(std::min(at, now))).text(revenue).text(item)
                        .text(description).money(qty).money(amount).text(amount < 0 ? "C" : "D").text(ref)
                        .text(er ? "ER" : "OPD").text("BIL02").runIf(keep);
                    summary_.billLines += keep;
                    total += amount;
                };
                if (er)
                    line("ER", "ER0001", "EMERGENCY ROOM FEE", 1, 500, nullptr);
                else
                    line("OP", doctor.c_str(), "CONSULTATION FEE", 1, 300, nullptr);
                const int extras = random_.below(3);
                const Item* drawn = nullptr;  // an item is charged once on a visit
                for (int k = 0; k < extras; ++k) {
                    const Item& it = items[static_cast<size_t>(random_.pickWhere(items, [&](const Item& i) {
                        return drawnFor(i, prenatal ? 0 : found->workup);
                    }))];
                    const int qty = it.price < 50 ? random_.between(2, 10) : 1;
                    if (&it != drawn)
                        line(it.revenue, it.id, it.name, qty, it.price * static_cast<double>(qty), nullptr);
                    drawn = &it;
                }
                if (done)
                    line("PP", nullptr, "PAYMENT - OFFICIAL RECEIPT", 1, -total, ("OR" + std::to_string(++receipt)).c_str());
            }
        }
        laterAdmissions.keepUntil(kStillIn, atMinute);
        laterVisits.keepUntil(kStillIn, atMinute);
    }

    sqlite3* db_;
    DemoOptions options_;
    Random random_;
    QDate today_;
    int todayJulian_;
    int firstJulian_;
    int nowMinute_;
    Dates dates_;
    std::vector<int> cumulative_;
    int surnameTotal_ = 0;
    std::vector<Room> rooms_;
    std::vector<Beds> roomBeds_;
    std::vector<Room> childRooms_, obRooms_, adultRooms_;
    struct Doctor {
        std::string id;
        int specialization;
    };
    std::vector<Doctor> doctors_;
    DemoSummary summary_;
};

}  // namespace

DemoSummary DemoData::generate(EmbeddedConnection& connection, const DemoOptions& given)
{
    const DemoOptions options = DemoClock::resolve(given);
    sqlite3* db = connection.handle();
    if (!db)
        throw DbError(3704, kSource, QStringLiteral("Operation is not allowed when the object is closed."));
    if (count(db, "SELECT count(*) FROM PATIENT_DATA.tbMaster") > 0)
        throw DbError(-1, kSource, QStringLiteral("The server already holds patients; demo data goes into a new server only."));
    // Bulk work: one savepoint (a transaction of its own when none is open) and a larger page cache.
    exec(db, "PRAGMA PATIENT_DATA.cache_size = -65536; PRAGMA BILLING.cache_size = -65536");
    exec(db, "SAVEPOINT demo_data");
    try {
        DemoClock::start(connection, options);
        DemoFit::start(connection);
        DemoSummary summary = Generator(db, options).run();
        DemoScheme::create(connection);
        DemoCatalogues::create(connection);
        DemoStory::draw(connection);
        DemoAssessments::create(connection);
        DemoClassHistory::create(connection, options);
        // The unit's morning first: its classified admissions are the demo's current discounts.
        DemoReports::create(connection, options, summary);
        summary.billLines += DemoDiscounts::create(connection);
        summary.billLines += DemoFunds::create(connection);
        summary.billLines += DemoCounterpart::create(connection);
        DemoStatements::create(connection, summary);
        DemoAssessments::number(connection);
        DemoPriceFile::create(connection);
        DemoIntake::create(connection);
        DemoRecommendations::create(connection);
        DemoAssessmentTool::create(connection);
        DemoToolRecords::create(connection);
        DemoFamily::create(connection);
        DemoHousehold::create(connection);
        DemoChildAssessments::create(connection);
        DemoAdultElderly::create(connection);
        DemoProgressNotes::create(connection);  // its informants are of the households
        DemoStatementShares::create(connection);
        DemoLedger::cap(connection);
        summary.billLines += DemoDiscounts::compute(connection, options);
        summary.billLines += DemoLedger::create(connection);
        DemoNumbers::caseNumbers(connection);
        DemoCaseNumbers::create(connection, options);
        DemoPartition::create(connection);
        DemoStory::finish(connection);
        // what the generator left for the steps
        exec(db, "DROP TABLE temp.demo_diagnosis; DROP TABLE temp.demo_complaint; "
                 "DROP TABLE temp.demo_admission_number; DROP TABLE temp.demo_visit_number");
        DemoFit::finish(connection);
        DemoClock::settle(connection, options);
        DemoFamily::settleAges(connection);
        DemoNumbers::create(connection);
        exec(db, "RELEASE demo_data");
        exec(db, "PRAGMA PATIENT_DATA.cache_size = -8000; PRAGMA BILLING.cache_size = -8000");
        return summary;
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK TO demo_data; RELEASE demo_data", nullptr, nullptr, nullptr);
        throw;
    }
}
