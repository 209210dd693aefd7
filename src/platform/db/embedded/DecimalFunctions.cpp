#include "DecimalFunctions.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

using Int128 = __int128;

// Values finer than this many decimals, or too large for 128 bits at their
// scale, are summed as binary doubles (no money or decimal column holds one).
constexpr int kMaxScale = 30;

const Int128* powersOfTen()
{
    static const auto table = [] {
        static Int128 p[39];
        p[0] = 1;
        for (int i = 1; i < 39; ++i)
            p[i] = p[i - 1] * 10;
        return p;
    }();
    return table;
}

struct Decimal {
    Int128 units = 0;  // the value is units / 10^scale
    int scale = 0;
};

// The decimal a double stands for: the shortest one that reads back as it.
std::optional<Decimal> decimalOf(double d)
{
    if (!std::isfinite(d))
        return std::nullopt;
    // Most values are money: try four decimals first. Below 1e11 two such
    // decimals are further apart than the doubles there, so the one found is
    // the one the shortest form names.
    if (std::fabs(d) < 1e11) {
        const long long m = std::llround(d * 1e4);
        if (static_cast<double>(m) / 1e4 == d)
            return Decimal{m, 4};
    }
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, d);
    if (r.ec != std::errc())
        return std::nullopt;
    const char* p = buf;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    Int128 units = 0;
    int digits = 0;
    int fraction = 0;
    bool afterPoint = false;
    for (; p < r.ptr && *p != 'e'; ++p) {
        if (*p == '.') {
            afterPoint = true;
            continue;
        }
        units = units * 10 + (*p - '0');  // at most 17 significant digits
        ++digits;
        fraction += afterPoint ? 1 : 0;
    }
    int exponent = 0;
    if (p < r.ptr && *p == 'e') {
        const auto e = std::from_chars(*(p + 1) == '+' ? p + 2 : p + 1, r.ptr, exponent);
        if (e.ec != std::errc())
            return std::nullopt;
    }
    int scale = fraction - exponent;
    if (scale < 0) {
        if (digits - scale > 38)
            return std::nullopt;
        units *= powersOfTen()[-scale];
        scale = 0;
    }
    if (scale > kMaxScale)
        return std::nullopt;
    return Decimal{negative ? -units : units, scale};
}

bool rescale(Decimal& d, int scale)
{
    if (scale == d.scale)
        return true;
    Int128 units;
    if (scale - d.scale > 38 || __builtin_mul_overflow(d.units, powersOfTen()[scale - d.scale], &units))
        return false;
    d = Decimal{units, scale};
    return true;
}

bool addTo(Decimal& sum, Decimal v)
{
    Decimal a = sum;
    if (!rescale(a, std::max(a.scale, v.scale)) || !rescale(v, a.scale))
        return false;
    if (__builtin_add_overflow(a.units, v.units, &a.units))
        return false;
    sum = a;
    return true;
}

// The double nearest to the decimal.
double toDouble(const Decimal& d)
{
    constexpr Int128 exactInDouble = Int128(1) << 53;
    if (d.units > -exactInDouble && d.units < exactInDouble && d.scale <= 22)
        return static_cast<double>(d.units) / static_cast<double>(powersOfTen()[d.scale]);  // both exact: one rounding
    std::string text;
    Int128 u = d.units < 0 ? -d.units : d.units;
    do {
        text.insert(text.begin(), static_cast<char>('0' + static_cast<int>(u % 10)));
        u /= 10;
    } while (u != 0);
    if (d.units < 0)
        text.insert(text.begin(), '-');
    text += "e-" + std::to_string(d.scale);
    return std::strtod(text.c_str(), nullptr);  // correctly rounded
}

// Rounds half away from zero to the given scale.
Decimal rounded(const Decimal& d, int scale)
{
    if (d.scale <= scale)
        return d;
    const Int128 step = powersOfTen()[d.scale - scale];
    Int128 q = d.units / step;
    const Int128 rest = d.units % step;
    if (rest * 2 >= step)
        ++q;
    else if (rest * 2 <= -step)
        --q;
    return Decimal{q, scale};
}

// The quotient a / b (b not zero), as the double nearest to its decimal:
// exact where it ends within the digits a double tells apart.
std::optional<double> quotient(const Decimal& a, const Decimal& b)
{
    using U = unsigned __int128;
    Int128 n, d;
    if (b.scale > 38 || a.scale > 38 || __builtin_mul_overflow(a.units, powersOfTen()[b.scale], &n)
        || __builtin_mul_overflow(b.units, powersOfTen()[a.scale], &d) || d == 0)
        return std::nullopt;
    const bool negative = n != 0 && (n < 0) != (d < 0);
    const U un = n < 0 ? U(-n) : U(n);
    const U ud = d < 0 ? U(-d) : U(d);
    if (ud > U(powersOfTen()[36]))
        return std::nullopt;  // the remainder times ten must fit
    std::string text = negative ? "-" : "";
    U whole = un / ud;
    U rest = un % ud;
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(whole % 10)));
        whole /= 10;
    } while (whole != 0);
    text += digits;
    int significant = digits == "0" ? 0 : static_cast<int>(digits.size());
    if (rest != 0) {
        text += '.';
        // past 25 significant digits the double is decided
        for (int i = 0; rest != 0 && significant < 25 && i < 80; ++i) {
            rest *= 10;
            const int digit = static_cast<int>(rest / ud);
            rest %= ud;
            text += static_cast<char>('0' + digit);
            if (significant > 0 || digit != 0)
                ++significant;
        }
    }
    return std::strtod(text.c_str(), nullptr);
}

// ---- qel_add, qel_sub, qel_mul, qel_div: + - * / --------------------------

// The server computes money and decimals exactly; SQLite in doubles, where
// 0.30 - 0.10 is not 0.20. The rewriter turns each operator into one of these:
// integers stay integers (as SQLite: a sum beyond 64 bits becomes a double,
// a division by zero is null), any other number is taken as the decimal it
// stands for and the result is the double nearest the exact answer.
enum class Arith { Add, Sub, Mul, Div };

struct Operand {
    bool whole = false;
    sqlite3_int64 n = 0;
    double x = 0;
};

Operand operandOf(sqlite3_value* v, int type)
{
    if (type == SQLITE_INTEGER)
        return Operand{true, sqlite3_value_int64(v), 0};
    const double x = sqlite3_value_double(v);  // a text that is no number gives its numeric start, as in SQLite
    if (type != SQLITE_FLOAT && x == std::trunc(x) && std::fabs(x) < 9.2e18)
        return Operand{true, static_cast<sqlite3_int64>(x), 0};
    return Operand{false, 0, x};
}

void arithmetic(sqlite3_context* ctx, sqlite3_value** argv, Arith op)
{
    // the server's + between two texts joins them
    if (op == Arith::Add && sqlite3_value_type(argv[0]) == SQLITE_TEXT && sqlite3_value_type(argv[1]) == SQLITE_TEXT) {
        std::string joined(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])),
                           static_cast<size_t>(sqlite3_value_bytes(argv[0])));
        joined.append(reinterpret_cast<const char*>(sqlite3_value_text(argv[1])),
                      static_cast<size_t>(sqlite3_value_bytes(argv[1])));
        sqlite3_result_text(ctx, joined.data(), static_cast<int>(joined.size()), SQLITE_TRANSIENT);
        return;
    }
    const int ta = sqlite3_value_numeric_type(argv[0]);
    const int tb = sqlite3_value_numeric_type(argv[1]);
    if (ta == SQLITE_NULL || tb == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const Operand a = operandOf(argv[0], ta);
    const Operand b = operandOf(argv[1], tb);
    if (a.whole && b.whole) {
        sqlite3_int64 r = 0;
        bool overflow = false;
        switch (op) {
        case Arith::Add: overflow = __builtin_add_overflow(a.n, b.n, &r); break;
        case Arith::Sub: overflow = __builtin_sub_overflow(a.n, b.n, &r); break;
        case Arith::Mul: overflow = __builtin_mul_overflow(a.n, b.n, &r); break;
        case Arith::Div:
            if (b.n == 0) {
                sqlite3_result_null(ctx);
                return;
            }
            overflow = a.n == INT64_MIN && b.n == -1;
            r = overflow ? 0 : a.n / b.n;
            break;
        }
        if (!overflow) {
            sqlite3_result_int64(ctx, r);
            return;
        }
    }
    const double xa = a.whole ? static_cast<double>(a.n) : a.x;
    const double xb = b.whole ? static_cast<double>(b.n) : b.x;
    if (op == Arith::Div && xb == 0) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto da = a.whole ? std::optional<Decimal>(Decimal{a.n, 0}) : decimalOf(a.x);
    auto db = b.whole ? std::optional<Decimal>(Decimal{b.n, 0}) : decimalOf(b.x);
    if (da && db) {
        Decimal r = *da;
        switch (op) {
        case Arith::Sub:
            db->units = -db->units;
            [[fallthrough]];
        case Arith::Add:
            if (addTo(r, *db)) {
                sqlite3_result_double(ctx, toDouble(r));
                return;
            }
            break;
        case Arith::Mul:
            if (!__builtin_mul_overflow(da->units, db->units, &r.units) && da->scale + db->scale <= 2 * kMaxScale) {
                r.scale = da->scale + db->scale;
                sqlite3_result_double(ctx, toDouble(r));
                return;
            }
            break;
        case Arith::Div:
            if (const auto q = quotient(*da, *db)) {
                sqlite3_result_double(ctx, *q);
                return;
            }
            break;
        }
    }
    // beyond 38 digits: binary, as SQLite
    double r = 0;
    switch (op) {
    case Arith::Add: r = xa + xb; break;
    case Arith::Sub: r = xa - xb; break;
    case Arith::Mul: r = xa * xb; break;
    case Arith::Div: r = xa / xb; break;
    }
    sqlite3_result_double(ctx, r);
}

void addFunction(sqlite3_context* ctx, int, sqlite3_value** argv) { arithmetic(ctx, argv, Arith::Add); }
void subFunction(sqlite3_context* ctx, int, sqlite3_value** argv) { arithmetic(ctx, argv, Arith::Sub); }
void mulFunction(sqlite3_context* ctx, int, sqlite3_value** argv) { arithmetic(ctx, argv, Arith::Mul); }
void divFunction(sqlite3_context* ctx, int, sqlite3_value** argv) { arithmetic(ctx, argv, Arith::Div); }

// qel_scale(x, s): x as a column of scale s keeps it. Integers, texts and
// nulls pass unchanged.
void scaleFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) != SQLITE_FLOAT) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    sqlite3_result_double(ctx, embedded::scaled(sqlite3_value_double(argv[0]), sqlite3_value_int(argv[1])));
}

// ---- sum, total, avg --------------------------------------------------------

// Kept in SQLite's zeroed aggregate memory: every field starts at zero.
struct Sum {
    Decimal exact;
    bool inexact;       // a value had no exact form here: the double sum answers
    bool real;          // a value was not an integer: the result is a double
    double approx;      // the same sum in doubles, compensated (Neumaier)
    double carry;
    sqlite3_int64 count;
};

void addApprox(Sum& s, double x)
{
    const double t = s.approx + x;
    if (std::fabs(s.approx) >= std::fabs(x))
        s.carry += (s.approx - t) + x;
    else
        s.carry += (x - t) + s.approx;
    s.approx = t;
}

void accumulate(sqlite3_context* ctx, sqlite3_value* v, int sign)
{
    const int type = sqlite3_value_numeric_type(v);
    if (type == SQLITE_NULL)
        return;
    auto* s = static_cast<Sum*>(sqlite3_aggregate_context(ctx, sizeof(Sum)));
    if (!s)
        return;
    s->count += sign;
    std::optional<Decimal> d;
    if (type == SQLITE_INTEGER) {
        const sqlite3_int64 n = sqlite3_value_int64(v);
        addApprox(*s, static_cast<double>(n) * sign);
        d = Decimal{n, 0};
    } else {
        // as SQLite: a text that is no number adds what its start reads as
        const double x = sqlite3_value_double(v);
        s->real = true;
        addApprox(*s, x * sign);
        d = decimalOf(x);
    }
    if (s->inexact)
        return;
    if (d && sign < 0)
        d->units = -d->units;
    if (!d || !addTo(s->exact, *d))
        s->inexact = true;
}

void sumStep(sqlite3_context* ctx, int, sqlite3_value** argv) { accumulate(ctx, argv[0], 1); }
void sumInverse(sqlite3_context* ctx, int, sqlite3_value** argv) { accumulate(ctx, argv[0], -1); }

double sumAsDouble(const Sum& s)
{
    return s.inexact ? s.approx + s.carry : toDouble(s.exact);
}

void sumValue(sqlite3_context* ctx)
{
    const auto* s = static_cast<Sum*>(sqlite3_aggregate_context(ctx, 0));
    if (!s || s->count == 0) {
        sqlite3_result_null(ctx);
        return;
    }
    if (s->real || s->inexact) {
        sqlite3_result_double(ctx, sumAsDouble(*s));
        return;
    }
    Decimal whole = s->exact;
    if (whole.scale != 0 || whole.units > INT64_MAX || whole.units < INT64_MIN) {
        sqlite3_result_error(ctx, "integer overflow", -1);
        return;
    }
    sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(whole.units));
}

void totalValue(sqlite3_context* ctx)
{
    const auto* s = static_cast<Sum*>(sqlite3_aggregate_context(ctx, 0));
    sqlite3_result_double(ctx, s && s->count != 0 ? sumAsDouble(*s) : 0.0);
}

void avgValue(sqlite3_context* ctx)
{
    const auto* s = static_cast<Sum*>(sqlite3_aggregate_context(ctx, 0));
    if (!s || s->count == 0) {
        sqlite3_result_null(ctx);
        return;
    }
    if (!s->inexact) {
        if (const auto q = quotient(s->exact, Decimal{s->count, 0})) {
            sqlite3_result_double(ctx, *q);
            return;
        }
    }
    sqlite3_result_double(ctx, sumAsDouble(*s) / static_cast<double>(s->count));
}

// The decimal x stands for lies beyond `limit` units at `scale` once rounded
// to that scale (above it for a positive limit, below for a negative one).
bool roundsBeyond(double x, Int128 limit, int scale)
{
    const auto d = decimalOf(x);
    if (!d)
        return true;  // near a column's limits every double has its decimal
    Decimal r = rounded(*d, scale);
    if (!rescale(r, scale))
        return true;
    return limit < 0 ? r.units < limit : r.units > limit;
}

}  // namespace

namespace embedded {

double scaled(double x, int scale)
{
    const auto d = decimalOf(x);
    if (!d || d->scale <= scale || scale < 0)
        return x;
    return toDouble(rounded(*d, scale));
}

double firstBeyond(std::int64_t limit, int scale)
{
    const int sign = limit < 0 ? -1 : 1;
    const double away = sign * HUGE_VAL;
    // Rounding half away from zero, the first decimal beyond is half a unit
    // past the limit; the double nearest it is at most a step or two off.
    double x = toDouble(Decimal{Int128(limit) * 10 + 5 * sign, scale + 1});
    while (!roundsBeyond(x, limit, scale))
        x = std::nextafter(x, away);
    while (roundsBeyond(std::nextafter(x, 0.0), limit, scale))
        x = std::nextafter(x, 0.0);
    return x;
}

void registerDecimalFunctions(sqlite3* db)
{
    const int det = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    sqlite3_create_function_v2(db, "qel_scale", 2, det, nullptr, scaleFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "qel_add", 2, det, nullptr, addFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "qel_sub", 2, det, nullptr, subFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "qel_mul", 2, det, nullptr, mulFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "qel_div", 2, det, nullptr, divFunction, nullptr, nullptr, nullptr);
    // registered under SQLite's own names, they take the place of its versions
    sqlite3_create_window_function(db, "sum", 1, det, nullptr, sumStep, sumValue, sumValue, sumInverse, nullptr);
    sqlite3_create_window_function(db, "total", 1, det, nullptr, sumStep, totalValue, totalValue, sumInverse, nullptr);
    sqlite3_create_window_function(db, "avg", 1, det, nullptr, sumStep, avgValue, avgValue, sumInverse, nullptr);
}

}  // namespace embedded
