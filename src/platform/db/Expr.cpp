/*
 * Turns the text of a filter or a small SELECT query into a condition over records, and sorts
 * records by keys. Text passes through tokenize and Parser into a Syntax tree whose names are
 * still plain words; Binder resolves them against a column list and builds Node objects that hold
 * column indexes and converted literals. A Node tree answers in two ways, by eval() on a record in
 * memory and by sql() as a where clause, and sql() may select more than eval() accepts but must
 * not select less. Filtering and sorting read a blank cell alike: as zero, false, empty text or
 * the earliest date. Faults travel as SyntaxFault until an entry point adds the filter or query
 * and rethrows them as Error.
 */
#include "platform/db/Expr.h"
#include "platform/LocaleDates.h"

#include <QCollator>
#include <QDate>
#include <QHash>
#include <QLocale>
#include <algorithm>
#include <limits>
#include <numeric>
#include <vector>

namespace db {
namespace expr {

// ---------------------------------------------------------------------------------------------------------
// Tokens

enum class Tok { End, Name, Text, Number, Star, Comma, Semicolon, LParen, RParen, Op };

struct Token {
    Tok kind = Tok::End;
    QString text; // a name as written, a text literal unquoted, a number or operator as written
    int pos = 0;  // 1-based character position, for messages
};

// A fault in the text itself; the caller adds which filter or query it was.
struct SyntaxFault {
    QString detail;
};

// Where the number whose digits start at i ends: digits, a fraction, an exponent ("1.5e-3", "2E+05").
// A letter straight after it ("1abc") is a fault; start is where the number's text began.
static int numberEnd(const QString& s, int i, int start)
{
    const int n = int(s.size());
    int j = i;
    while (j < n && s[j].isDigit())
        ++j;
    // A digit after the dot is not required, so "1." is a number too.
    if (j < n && s[j] == QLatin1Char('.')) {
        ++j;
        while (j < n && s[j].isDigit())
            ++j;
    }
    // The exponent counts only when a digit follows its letter and optional sign. "1e+5" ends
    // after the 5, but in "1e+" j stays on the "e", which the letter test below then refuses.
    if (j < n && (s[j] == QLatin1Char('e') || s[j] == QLatin1Char('E'))) {
        int k = j + 1;
        if (k < n && (s[k] == QLatin1Char('+') || s[k] == QLatin1Char('-')))
            ++k;
        if (k < n && s[k].isDigit()) {
            while (k < n && s[k].isDigit())
                ++k;
            j = k;
        }
    }
    // The message shows the number up to and including the letter that spoils it: for "-12abc",
    // with start on the minus, it quotes "-12a".
    if (j < n && (s[j].isLetter() || s[j] == QLatin1Char('_')))
        throw SyntaxFault{QStringLiteral("unexpected \"%1\" at position %2").arg(s.mid(start, j - start + 1)).arg(start + 1)};
    return j;
}

// Each pass either skips one space or reads one token from i and leaves i just after it. The list
// closes with an End token one position past the text, so it is never empty and Parser can look at
// its current token without a bounds check. Keywords come out as plain names; the parser decides
// by place which words are special.
static QList<Token> tokenize(const QString& s)
{
    QList<Token> out;
    const int n = int(s.size());
    int i = 0;
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        Token t;
        t.pos = i + 1;
        if (c.isLetter() || c == QLatin1Char('_')) {
            int j = i + 1;
            while (j < n && (s[j].isLetterOrNumber() || s[j] == QLatin1Char('_')))
                ++j;
            t.kind = Tok::Name;
            t.text = s.mid(i, j - i);
            i = j;
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && s[i + 1].isDigit())) {
            const int j = numberEnd(s, i, i);
            t.kind = Tok::Number;
            t.text = s.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('\'')) {
            // A doubled quote stands for one quote: 'O''Brien' is read as O'Brien, because the
            // quote after O is followed by another, so one is kept and j moves on by two. A quote
            // followed by anything else closes the text.
            QString text;
            int j = i + 1;
            for (;;) {
                if (j >= n)
                    throw SyntaxFault{QStringLiteral("the text starting at position %1 has no closing quote").arg(t.pos)};
                if (s[j] == QLatin1Char('\'')) {
                    if (j + 1 < n && s[j + 1] == QLatin1Char('\'')) {
                        text += QLatin1Char('\'');
                        j += 2;
                        continue;
                    }
                    break;
                }
                text += s[j++];
            }
            t.kind = Tok::Text;
            t.text = text;
            i = j + 1;
        } else if (c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('=')) {
            // Takes the longest operator, so "<=" is one token and not "<" and "=". A "=" stands
            // alone: "==" gives two tokens, and the parser refuses the second where it wants a
            // value.
            int j = i + 1;
            if (c != QLatin1Char('=') && j < n
                && (s[j] == QLatin1Char('=') || (c == QLatin1Char('<') && s[j] == QLatin1Char('>'))))
                ++j;
            t.kind = Tok::Op;
            t.text = s.mid(i, j - i);
            i = j;
        } else {
            switch (c.unicode()) {
            case '*': t.kind = Tok::Star; break;
            case ',': t.kind = Tok::Comma; break;
            case ';': t.kind = Tok::Semicolon; break;
            case '(': t.kind = Tok::LParen; break;
            case ')': t.kind = Tok::RParen; break;
            case '-':
                // a negative number
                if (i + 1 < n && (s[i + 1].isDigit() || (s[i + 1] == QLatin1Char('.') && i + 2 < n && s[i + 2].isDigit()))) {
                    // The minus belongs to the literal, as there is no subtraction: "a-1" gives
                    // the name a and the number -1. The token is appended here because continue
                    // goes straight to the next pass of the while loop, past the shared append and
                    // the single step of i below.
                    const int j = numberEnd(s, i + 1, i);
                    t.kind = Tok::Number;
                    t.text = s.mid(i, j - i);
                    out.append(t);
                    i = j;
                    continue;
                }
                [[fallthrough]];
            default:
                throw SyntaxFault{QStringLiteral("unexpected character \"%1\" at position %2").arg(c).arg(t.pos)};
            }
            t.text = c;
            ++i;
        }
        out.append(t);
    }
    Token end;
    end.pos = n + 1;
    out.append(end);
    return out;
}

// ---------------------------------------------------------------------------------------------------------
// Syntax tree: names not yet bound to columns

enum class Op { Eq, Ne, Lt, Gt, Le, Ge };

// One side of a comparison. A number keeps its text beside its value because a text field is
// compared with the literal as written: code = 007 looks for "007", not "7".
struct Operand {
    enum Kind { Field, Text, Number, Boolean, Null } kind = Field;
    QString text; // field name, text value, or the number as written
    double number = 0;
    bool boolean = false;
};

// A parsed condition. Children are shared as const, so a SelectStatement can keep one tree and
// bind it again for each column list it is given. And and Or use left and right; Compare uses lhs,
// op and rhs.
struct Syntax {
    enum Kind { And, Or, Not, Compare } kind = Compare;
    std::shared_ptr<const Syntax> left, right; // Not uses left
    Operand lhs, rhs;
    Op op = Op::Eq;
};

// Matches in any letter case, and only unquoted words: 'and' in quotes is a Text token and stays a
// value.
static bool isKeyword(const Token& t, const char* word)
{
    return t.kind == Tok::Name && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

static QString describe(const Token& t)
{
    switch (t.kind) {
    case Tok::End: return QStringLiteral("the end of the text");
    case Tok::Text: return QStringLiteral("'%1' at position %2").arg(t.text).arg(t.pos);
    default: return QStringLiteral("\"%1\" at position %2").arg(t.text).arg(t.pos);
    }
}

// Recursive descent with one token of lookahead. Precedence lies in the call chain: condition()
// joins terms with OR, term() joins factors with AND, and factor() reads NOT, parentheses and
// comparisons. So a = 1 or b = 2 and not c = 3 groups as a = 1 or (b = 2 and (not c = 3)).
// condition() stops at the first token it cannot use, so its caller must check what is left.
class Parser {
public:
    explicit Parser(const QString& text) : toks_(tokenize(text)) {}

    const Token& peek() const { return toks_[at_]; }
    // Stays on the End token once it is reached, which keeps at_ a valid index however often it is
    // called.
    Token take() { return toks_[at_ < toks_.size() - 1 ? at_++ : at_]; }
    bool atEnd() const { return peek().kind == Tok::End; }

    // Reports the token not yet taken, so a caller must fail before take() if the message is to
    // point at the culprit.
    [[noreturn]] void fail(const QString& expected) const
    {
        throw SyntaxFault{QStringLiteral("%1 expected, found %2").arg(expected, describe(peek()))};
    }

    void expectKeyword(const char* word)
    {
        if (!isKeyword(peek(), word))
            fail(QString::fromLatin1(word).toUpper());
        take();
    }

    std::shared_ptr<const Syntax> condition()
    {
        auto left = term();
        while (isKeyword(peek(), "or")) {
            take();
            // Each further OR wraps what was read so far: a or b or c becomes ((a or b) or c),
            // which keeps evaluation going from left to right. term() does the same for AND.
            auto node = std::make_shared<Syntax>();
            node->kind = Syntax::Or;
            node->left = left;
            node->right = term();
            left = node;
        }
        return left;
    }

private:
    std::shared_ptr<const Syntax> term()
    {
        auto left = factor();
        while (isKeyword(peek(), "and")) {
            take();
            auto node = std::make_shared<Syntax>();
            node->kind = Syntax::And;
            node->left = left;
            node->right = factor();
            left = node;
        }
        return left;
    }

    std::shared_ptr<const Syntax> factor()
    {
        // NOT reads another factor, so it binds tighter than AND and may be repeated: not a = 1
        // and b = 2 negates just the first comparison.
        if (isKeyword(peek(), "not")) {
            take();
            auto node = std::make_shared<Syntax>();
            node->kind = Syntax::Not;
            node->left = factor();
            return node;
        }
        // Parentheses hold a whole condition, not a single value: (a) = 1 fails at the ")", where
        // a comparison operator is expected.
        if (peek().kind == Tok::LParen) {
            take();
            auto inner = condition();
            if (peek().kind != Tok::RParen)
                fail(QStringLiteral("\")\""));
            take();
            return inner;
        }
        auto node = std::make_shared<Syntax>();
        node->kind = Syntax::Compare;
        node->lhs = operand();
        const Token op = peek();
        if (op.kind != Tok::Op)
            fail(QStringLiteral("a comparison (=, <>, <, >, <=, >=)"));
        take();
        // Must hold every operator text that tokenize produces: value() gives a default for an
        // unknown key, which would pass silently as Eq.
        static const QHash<QString, Op> ops = {{"=", Op::Eq},  {"<>", Op::Ne}, {"<", Op::Lt},
                                               {">", Op::Gt},  {"<=", Op::Le}, {">=", Op::Ge}};
        node->op = ops.value(op.text);
        node->rhs = operand();
        return node;
    }

    // The words true, false and null are read as values in any letter case, while and, or and not
    // are refused so that a missing operand is reported where it is missing. Other words, even
    // order or select, are taken as field names here, and whether such a field exists is settled
    // by Binder.
    Operand operand()
    {
        const Token t = peek();
        Operand o;
        switch (t.kind) {
        case Tok::Text:
            o.kind = Operand::Text;
            o.text = t.text;
            break;
        case Tok::Number:
            o.kind = Operand::Number;
            o.text = t.text;
            o.number = t.text.toDouble();
            break;
        case Tok::Name:
            if (isKeyword(t, "true") || isKeyword(t, "false")) {
                o.kind = Operand::Boolean;
                o.boolean = isKeyword(t, "true");
            } else if (isKeyword(t, "null")) {
                o.kind = Operand::Null;
            } else if (isKeyword(t, "and") || isKeyword(t, "or") || isKeyword(t, "not")) {
                fail(QStringLiteral("a field name or a value"));
            } else {
                o.kind = Operand::Field;
                o.text = t.text;
            }
            break;
        default:
            fail(QStringLiteral("a field name or a value"));
        }
        take();
        return o;
    }

    QList<Token> toks_;
    int at_ = 0;
};

// ---------------------------------------------------------------------------------------------------------
// Bound tree, evaluated over records

// A piece of an SQLite where clause that narrows the records read: its text with "?" for each value in
// binds, and whether it selects exactly what eval() accepts (otherwise it selects more). An empty text
// selects everything.
struct SqlPart {
    QString sql;
    QVariantList binds;
    bool exact = false;
};

struct SqlNames {
    QStringList quoted; // the column names as SQL identifiers, by record index
};

// A condition bound to column indexes. The defaults of sql() and requiredTexts() claim nothing: no
// narrowing, not exact, and no text required. A new kind of node is therefore correct with eval()
// alone, and overriding the others only lets fewer records be read.
struct Node {
    virtual ~Node() = default;
    virtual bool eval(const QVariantList& r) const = 0;
    virtual SqlPart sql(const SqlNames&) const { return {}; }
    virtual void requiredTexts(QList<QPair<int, QString>>&) const {}
};

// A record shorter than the column list reads as blank in the missing places. The blank is static
// because the function returns a reference.
static const QVariant& cell(const QVariantList& r, int i)
{
    static const QVariant blank;
    return i < r.size() ? r[i] : blank;
}

// The four ways values compare; every column type belongs to one.
enum class Cls { Text, Number, Boolean, Date };

// Types not named here compare as numbers, so a new column type that holds anything else needs its
// own case.
static Cls classOf(FieldType t)
{
    switch (t) {
    case FieldType::String: return Cls::Text;
    case FieldType::Boolean: return Cls::Boolean;
    case FieldType::Date: return Cls::Date;
    default: return Cls::Number;
    }
}

// Reads a stored double or int in place and leaves other types to QVariant's conversion, which
// gives 0 for text that is no number. A blank cell is 0 as well, so it satisfies both amount = 0
// and amount < 1.
static double asNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Double: return *static_cast<const double*>(v.constData());
    case QMetaType::Int: return *static_cast<const int*>(v.constData());
    case QMetaType::UnknownType: return 0;
    default: return v.toDouble();
    }
}

static bool asBool(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Bool: return *static_cast<const bool*>(v.constData());
    case QMetaType::UnknownType: return false;
    default: return v.toBool();
    }
}

static QString asText(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::QString: return *static_cast<const QString*>(v.constData());
    case QMetaType::UnknownType: return QString();
    default: return v.toString();
    }
}

// A blank cell gives an invalid QDate, which orders before the valid ones: due < '2004-01-01'
// accepts records without a date.
static QDate asDate(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::QDate: return *static_cast<const QDate*>(v.constData());
    case QMetaType::UnknownType: return QDate();
    default: return v.toDate();
    }
}

// Uses only "<", so it serves doubles, bools and QDate alike. The result is exactly -1, 0 or 1,
// which the callers negate for descending keys.
template <typename T> static int sign3(const T& a, const T& b) { return a < b ? -1 : (b < a ? 1 : 0); }

// Without regard to case first, then exactly.
static int compareFolded(const QString& a, const QString& b)
{
    // The second, exact comparison breaks ties between texts that differ only in case, so 0 is
    // returned for identical texts alone. Equality in filters and the ranking in sortedOrder both
    // depend on that.
    const int c = QString::compare(a, b, Qt::CaseInsensitive);
    if (c != 0)
        return c < 0 ? -1 : 1;
    const int e = QString::compare(a, b, Qt::CaseSensitive);
    return e < 0 ? -1 : (e > 0 ? 1 : 0);
}

// The same order, kept quick for what lists sort and filter by (kinds, events, classes, names): equal
// texts and plain ASCII are compared here, and the first other character that differs leaves the order
// to Qt's case folding (some letters outside ASCII fold onto ASCII ones).
static int compareText(const QString& a, const QString& b)
{
    const QChar* p = a.constData();
    const QChar* q = b.constData();
    const qsizetype common = std::min(a.size(), b.size());
    // Case decides only when nothing else does. "abc" against "ABC" records 1 at the first letter,
    // finds no folded difference and returns 1; "abc" against "ABD" records 1 too, but returns -1
    // at c against d.
    int exact = 0; // the first difference of code units, for texts equal without regard to case
    for (qsizetype i = 0; i < common; ++i) {
        char16_t x = p[i].unicode(), y = q[i].unicode();
        if (x == y)
            continue;
        // Gives up the quick path for the whole texts, not just the rest, so that Qt's folding
        // sees both from the start. Equal characters beyond ASCII do not lead here, as they were
        // skipped above.
        if (x >= 0x80 || y >= 0x80)
            return compareFolded(a, b);
        if (exact == 0)
            exact = x < y ? -1 : 1;
        if (x >= u'A' && x <= u'Z')
            x = char16_t(x + (u'a' - u'A'));
        if (y >= u'A' && y <= u'Z')
            y = char16_t(y + (u'a' - u'A'));
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return exact;
}

static bool isPlainAscii(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// The single definition of order for filters and record comparison. Both values are read as the
// given class whatever type they are stored in, so a, b and cls must come from columns of one
// class or from a literal already converted to it.
static int compareAs(Cls cls, const QVariant& a, const QVariant& b)
{
    switch (cls) {
    case Cls::Text: return compareText(asText(a), asText(b));
    case Cls::Number: return sign3(asNumber(a), asNumber(b));
    case Cls::Boolean: return sign3(asBool(a), asBool(b));
    case Cls::Date: return sign3(asDate(a), asDate(b)); // a blank date (invalid) sorts first
    }
    return 0;
}

// Turns a three-way result into the answer for one operator: with c = -1, for a smaller left side,
// Lt, Le and Ne hold.
static bool holds(Op op, int c)
{
    switch (op) {
    case Op::Eq: return c == 0;
    case Op::Ne: return c != 0;
    case Op::Lt: return c < 0;
    case Op::Gt: return c > 0;
    case Op::Le: return c <= 0;
    case Op::Ge: return c >= 0;
    }
    return false;
}

static const char* sqlOp(Op op)
{
    switch (op) {
    case Op::Eq: return "=";
    case Op::Ne: return "<>";
    case Op::Lt: return "<";
    case Op::Gt: return ">";
    case Op::Le: return "<=";
    case Op::Ge: return ">=";
    }
    return "=";
}

// Both sides must hold, so the texts that either side requires are required of the whole. OrNode
// and NotNode leave requiredTexts() at its default, since a text demanded inside them need not be
// present in an accepted record.
struct AndNode : Node {
    std::unique_ptr<Node> l, r;
    bool eval(const QVariantList& rec) const override { return l->eval(rec) && r->eval(rec); }
    void requiredTexts(QList<QPair<int, QString>>& texts) const override
    {
        l->requiredTexts(texts);
        r->requiredTexts(texts);
    }
    SqlPart sql(const SqlNames& n) const override
    {
        SqlPart a = l->sql(n), b = r->sql(n);
        SqlPart out;
        out.exact = a.exact && b.exact;
        // One side alone still selects at least what both together accept, so it is kept as the
        // narrowing. An empty part is never exact, which makes the result inexact and leaves the
        // other side to eval().
        if (a.sql.isEmpty() || b.sql.isEmpty()) {
            SqlPart& one = a.sql.isEmpty() ? b : a;
            out.sql = one.sql;
            out.binds = one.binds;
            return out;
        }
        // Both texts go into one arg() call, which replaces the markers together. Chained calls
        // would also replace a "%2" that came in with a column name. The binds are joined in the
        // same order as the texts, so each "?" meets its own value.
        out.sql = QStringLiteral("(%1 AND %2)").arg(a.sql, b.sql);
        out.binds = a.binds + b.binds;
        return out;
    }
};

// Unlike AND, one side alone would lose the records that only the other accepts, so if either has
// no SQL the whole has none.
struct OrNode : Node {
    std::unique_ptr<Node> l, r;
    bool eval(const QVariantList& rec) const override { return l->eval(rec) || r->eval(rec); }
    SqlPart sql(const SqlNames& n) const override
    {
        SqlPart a = l->sql(n), b = r->sql(n);
        if (a.sql.isEmpty() || b.sql.isEmpty())
            return {};
        return {QStringLiteral("(%1 OR %2)").arg(a.sql, b.sql), a.binds + b.binds, a.exact && b.exact};
    }
};

// Only an exact part can be negated. Where the inner SQL selects too much, its complement selects
// too little and would drop records that eval() accepts. This also relies on exact SQL giving 0 or
// 1 for a blank column and not NULL, because NOT NULL is NULL and selects nothing.
struct NotNode : Node {
    std::unique_ptr<Node> inner;
    bool eval(const QVariantList& rec) const override { return !inner->eval(rec); }
    SqlPart sql(const SqlNames& n) const override
    {
        SqlPart a = inner->sql(n);
        if (!a.exact || a.sql.isEmpty())
            return {};
        return {QStringLiteral("(NOT %1)").arg(a.sql), a.binds, true};
    }
};

// A comparison settled while binding, because no field takes part. In SQL it becomes a bare 1 or
// 0, which SQLite reads as true or false.
struct ConstNode : Node {
    bool value = false;
    bool eval(const QVariantList&) const override { return value; }
    SqlPart sql(const SqlNames&) const override { return {value ? QStringLiteral("1") : QStringLiteral("0"), {}, true}; }
};

// field = null, field <> null
struct BlankNode : Node {
    int column = 0;
    bool text = false;
    bool wantBlank = true;
    bool eval(const QVariantList& rec) const override
    {
        // In a text column an empty text counts as blank as well as a null. For other classes a
        // zero or false is a value and not a blank, although it compares equal to one.
        const QVariant& v = cell(rec, column);
        bool blank = !v.isValid() || v.isNull();
        if (!blank && text)
            blank = asText(v).isEmpty();
        return blank == wantBlank;
    }
    SqlPart sql(const SqlNames& n) const override
    {
        const QString& c = n.quoted[column];
        // For a NULL column the first test is 1, and 1 OR NULL is still 1, so the result is never
        // NULL and the NOT below can be trusted to give the other records.
        const QString isBlank = text ? QStringLiteral("(%1 IS NULL OR %1 = '')").arg(c) : QStringLiteral("(%1 IS NULL)").arg(c);
        return {wantBlank ? isBlank : QStringLiteral("(NOT %1)").arg(isBlank), {}, true};
    }
};

// A value of a class as the file stores it, and the column's expression with a blank read as the class's
// zero: text exactly (never ''), numbers, logicals as 0 or 1, dates as ISO text.
static QString storedExpr(Cls cls, const QString& c)
{
    // Without coalesce a NULL column would make the comparison NULL, and the record would be left
    // out although eval() reads the blank as a value. Logicals are brought to 0 or 1 first, so a
    // stored -1 equals the 1 that storedValue binds for true.
    switch (cls) {
    case Cls::Text:
    case Cls::Date: return QStringLiteral("coalesce(%1, '')").arg(c);
    case Cls::Number: return QStringLiteral("coalesce(%1, 0)").arg(c);
    case Cls::Boolean: return QStringLiteral("(coalesce(%1, 0) <> 0)").arg(c);
    }
    return c;
}

static QVariant storedValue(Cls cls, const QVariant& v)
{
    switch (cls) {
    case Cls::Text: return asText(v);
    case Cls::Number: return asNumber(v);
    case Cls::Boolean: return qint64(asBool(v) ? 1 : 0);
    case Cls::Date: {
        // ISO dates put the year first and pad with zeros, so comparing them as text gives the
        // order of the days, and a blank read as empty text comes before them, as an invalid date
        // does in eval().
        const QDate d = asDate(v);
        return d.isValid() ? d.toString(Qt::ISODate) : QString();
    }
    }
    return v;
}

// Text orders without regard to case in eval(), which SQLite's collations do not match for every
// alphabet: only equality of text goes to SQLite.
static bool sqlCompares(Cls cls, Op op)
{
    return cls != Cls::Text || op == Op::Eq || op == Op::Ne;
}

// field op literal, the literal already in the field's type: the common case, kept quick.
template <Cls C> struct FieldConstNode : Node {
    int column = 0;
    Op op = Op::Eq;
    QVariant value;
    bool eval(const QVariantList& rec) const override { return holds(op, compareAs(C, cell(rec, column), value)); }
    void requiredTexts(QList<QPair<int, QString>>& texts) const override
    {
        // Text compares equal only to the same text (see compareText).
        if (C == Cls::Text && op == Op::Eq)
            texts.append({column, asText(value)});
    }
    SqlPart sql(const SqlNames& n) const override
    {
        // With no SQL offered here, an ordering such as name < 'M' is left to eval() on the
        // records that are read.
        if (!sqlCompares(C, op))
            return {};
        return {QStringLiteral("(%1 %2 ?)").arg(storedExpr(C, n.quoted[column]), QLatin1String(sqlOp(op))),
                {storedValue(C, value)}, true};
    }
};

// Compares two columns of one record. Binder makes sure that both are of class cls, since
// compareAs reads both cells the same way. Two blanks are equal here, and a blank number equals a
// 0.
struct FieldFieldNode : Node {
    int a = 0, b = 0;
    Cls cls = Cls::Text;
    Op op = Op::Eq;
    bool eval(const QVariantList& rec) const override { return holds(op, compareAs(cls, cell(rec, a), cell(rec, b))); }
    SqlPart sql(const SqlNames& n) const override
    {
        if (!sqlCompares(cls, op))
            return {};
        return {QStringLiteral("(%1 %2 %3)")
                    .arg(storedExpr(cls, n.quoted[a]), QLatin1String(sqlOp(op)), storedExpr(cls, n.quoted[b])),
                {}, true};
    }
};

// The operator that says the same with its sides exchanged: 3 < price becomes price > 3. Equality
// and inequality read the same both ways.
static Op mirrored(Op op)
{
    switch (op) {
    case Op::Lt: return Op::Gt;
    case Op::Gt: return Op::Lt;
    case Op::Le: return Op::Ge;
    case Op::Ge: return Op::Le;
    default: return op;
    }
}

static QString typeWord(Cls c)
{
    switch (c) {
    case Cls::Text: return QStringLiteral("text");
    case Cls::Number: return QStringLiteral("number");
    case Cls::Boolean: return QStringLiteral("logical value");
    case Cls::Date: return QStringLiteral("date");
    }
    return {};
}

// A date literal reads the same on every machine: ISO first, then exactly the form the engine writes
// dates in (Field::asString, "M/d/yyyy"), and only then the machine's own short form (with a four-digit
// year, or two digits meaning this century). Otherwise "12/10/2004" would be 12 October on a machine
// that writes the day first.
static QDate readDate(const QString& text)
{
    const QString t = text.trimmed();
    QDate d = QDate::fromString(t, Qt::ISODate);
    if (!d.isValid())
        d = QDate::fromString(t, QStringLiteral("M/d/yyyy"));
    // "12/10/2004" is settled here as 10 December. "25/12/2004" has no 25th month, so it goes on
    // to the machine's own form.
    if (d.isValid())
        return d;
    const QLocale locale;
    const QString shortFormat = locale.dateFormat(QLocale::ShortFormat);
    d = locale.toDate(t, platform::fourDigitYearFormat(shortFormat));
    if (d.isValid())
        return d;
    d = locale.toDate(t, shortFormat);
    // Qt places two-digit years in the 1900s, so "04" arrives as 1904 and becomes 2004. A format
    // with "yyyy" is left alone, because there a year such as 1998 was written in full.
    if (d.isValid() && !shortFormat.contains(QLatin1String("yyyy")) && d.year() < 2000)
        d = d.addYears(100);
    return d;
}

// The literal in the type of the field it is compared with.
static QVariant literalAs(Cls cls, const Operand& o, const QString& field)
{
    // Declared to return a QVariant although it always throws, so that the cases below can end
    // with "return refuse(shown)".
    auto refuse = [&](const QString& shown) -> QVariant {
        throw SyntaxFault{QStringLiteral("%1 is not a %2, as the field %3 needs").arg(shown, typeWord(cls), field)};
    };
    const QString shown = o.kind == Operand::Text ? QStringLiteral("'%1'").arg(o.text)
                          : o.kind == Operand::Boolean ? (o.boolean ? QStringLiteral("true") : QStringLiteral("false"))
                                                       : o.text;
    switch (cls) {
    // What each class accepts: a text field takes a quoted text or a number as written, a number
    // field also takes a quoted number such as ' 12.5 ', a logical field takes true or false with
    // or without quotes, and a date field needs a quoted date. Null does not get this far, as
    // Binder::compare handles it first.
    case Cls::Text:
        if (o.kind == Operand::Text || o.kind == Operand::Number)
            return o.text;
        return refuse(shown);
    case Cls::Number: {
        if (o.kind == Operand::Number)
            return o.number;
        if (o.kind == Operand::Text) {
            bool ok = false;
            const double d = o.text.trimmed().toDouble(&ok);
            if (ok)
                return d;
        }
        return refuse(shown);
    }
    case Cls::Boolean:
        if (o.kind == Operand::Boolean)
            return o.boolean;
        if (o.kind == Operand::Text) {
            if (o.text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
                return true;
            if (o.text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
                return false;
        }
        return refuse(shown);
    case Cls::Date:
        if (o.kind == Operand::Text) {
            const QDate d = readDate(o.text);
            if (d.isValid())
                return d;
        }
        return refuse(shown);
    }
    return {};
}

// Used when both sides are literals. Fields and nulls have been dealt with by then, so the default
// case is a quoted text.
static Cls literalClass(const Operand& o)
{
    switch (o.kind) {
    case Operand::Number: return Cls::Number;
    case Operand::Boolean: return Cls::Boolean;
    default: return Cls::Text;
    }
}

// Resolves field names to record indexes and builds the Node tree. It keeps a reference to the
// column list, which must outlive it. The nodes themselves hold only indexes and values, so a
// finished tree depends on neither the list nor the Syntax it came from.
class Binder {
public:
    explicit Binder(const QList<ColumnDef>& columns) : columns_(columns)
    {
        // Names are matched without regard to case. If two columns share a name, the later one
        // replaces the earlier in the hash and is the one found.
        for (int i = 0; i < columns.size(); ++i)
            byName_.insert(columns[i].name.toLower(), i);
    }

    int column(const QString& name) const
    {
        const int i = byName_.value(name.toLower(), -1);
        if (i < 0)
            throw SyntaxFault{QStringLiteral("there is no field %1").arg(name)};
        return i;
    }

    const ColumnDef& def(int i) const { return columns_[i]; }
    int count() const { return int(columns_.size()); }

    // Follows the Syntax tree node by node. An unknown field or an unfit literal throws here,
    // before a record is tested.
    std::unique_ptr<Node> bind(const Syntax& s) const
    {
        switch (s.kind) {
        case Syntax::And: {
            auto n = std::make_unique<AndNode>();
            n->l = bind(*s.left);
            n->r = bind(*s.right);
            return n;
        }
        case Syntax::Or: {
            auto n = std::make_unique<OrNode>();
            n->l = bind(*s.left);
            n->r = bind(*s.right);
            return n;
        }
        case Syntax::Not: {
            auto n = std::make_unique<NotNode>();
            n->inner = bind(*s.left);
            return n;
        }
        case Syntax::Compare: return compare(s.lhs, s.op, s.rhs);
        }
        return {};
    }

private:
    std::unique_ptr<Node> compare(const Operand& lhs, Op op, const Operand& rhs) const
    {
        // Puts the field on the left, so the code below has fewer shapes to handle. The call
        // cannot repeat, since its left side is then a field.
        if (lhs.kind != Operand::Field && rhs.kind == Operand::Field)
            return compare(rhs, mirrored(op), lhs);

        // Null comes before the other cases because it is a test for blankness and has no class or
        // order. If a field takes part, it is on the left by now.
        if (lhs.kind == Operand::Null || rhs.kind == Operand::Null) {
            if (op != Op::Eq && op != Op::Ne)
                throw SyntaxFault{QStringLiteral("null can only be tested with = or <>")};
            const bool wantBlank = op == Op::Eq;
            if (lhs.kind == Operand::Field) {
                auto n = std::make_unique<BlankNode>();
                n->column = column(lhs.text);
                n->text = classOf(def(n->column).type) == Cls::Text;
                n->wantBlank = wantBlank;
                return n;
            }
            auto n = std::make_unique<ConstNode>();
            // Without a field the answer is known at once. null = null gives true = true, so it
            // holds; 5 = null gives false = true, so it does not; 5 <> null gives false = false
            // and holds.
            const bool otherBlank = (lhs.kind == Operand::Null && rhs.kind == Operand::Null)
                                    || (lhs.kind == Operand::Text && lhs.text.isEmpty())
                                    || (rhs.kind == Operand::Text && rhs.text.isEmpty());
            n->value = otherBlank == wantBlank;
            return n;
        }

        // Classes must agree, not the exact types: two columns whose types both compare as numbers
        // can be compared with each other.
        if (lhs.kind == Operand::Field && rhs.kind == Operand::Field) {
            auto n = std::make_unique<FieldFieldNode>();
            n->a = column(lhs.text);
            n->b = column(rhs.text);
            n->cls = classOf(def(n->a).type);
            if (classOf(def(n->b).type) != n->cls)
                throw SyntaxFault{QStringLiteral("the fields %1 and %2 cannot be compared").arg(lhs.text, rhs.text)};
            n->op = op;
            return n;
        }

        if (lhs.kind == Operand::Field) {
            const int col = column(lhs.text);
            const Cls cls = classOf(def(col).type);
            // Converted once while binding, so testing a record needs no parsing, and a literal
            // that does not fit is refused even if the table has no records.
            const QVariant value = literalAs(cls, rhs, def(col).name);
            switch (cls) {
            case Cls::Text: return fieldConst<Cls::Text>(col, op, value);
            case Cls::Number: return fieldConst<Cls::Number>(col, op, value);
            case Cls::Boolean: return fieldConst<Cls::Boolean>(col, op, value);
            case Cls::Date: return fieldConst<Cls::Date>(col, op, value);
            }
        }

        // two literals
        const Cls cls = literalClass(lhs);
        if (literalClass(rhs) != cls)
            throw SyntaxFault{QStringLiteral("a %1 cannot be compared with a %2").arg(typeWord(cls), typeWord(literalClass(rhs)))};
        auto n = std::make_unique<ConstNode>();
        auto value = [](const Operand& o) -> QVariant {
            if (o.kind == Operand::Number)
                return o.number;
            if (o.kind == Operand::Boolean)
                return o.boolean;
            return o.text;
        };
        n->value = holds(op, compareAs(cls, value(lhs), value(rhs)));
        return n;
    }

    // Turns the class known at run time into a template argument, so that each FieldConstNode has
    // its comparison fixed when it is compiled.
    template <Cls C> static std::unique_ptr<Node> fieldConst(int col, Op op, const QVariant& value)
    {
        auto n = std::make_unique<FieldConstNode<C>>();
        n->column = col;
        n->op = op;
        n->value = value;
        return n;
    }

    const QList<ColumnDef>& columns_;
    QHash<QString, int> byName_;
};

} // namespace expr

using namespace expr;

// Puts a query written over several lines on one line for messages, with each run of spaces
// reduced to one.
static QString shownText(const QString& text)
{
    return text.simplified();
}

// Shared by filters and queries; context is the start of the message for whichever it was. No
// syntax means no condition, and the Condition returned then matches every record.
Condition bindCondition(const std::shared_ptr<const Syntax>& syntax, const QList<ColumnDef>& columns,
                        const QString& context)
{
    Condition c;
    if (!syntax)
        return c;
    try {
        Binder binder(columns);
        c.root_ = binder.bind(*syntax);
    } catch (const SyntaxFault& f) {
        throw Error(QStringLiteral("%1: %2.").arg(context, f.detail));
    }
    return c;
}

bool Condition::matches(const QVariantList& record) const
{
    return !root_ || root_->eval(record);
}

// Pairs of column index and text that a matching record must hold exactly. A column can appear
// twice, as in a = 'x' and a = 'y'. An empty list does not mean that every record matches, only
// that no text equality is sure to be needed.
QList<QPair<int, QString>> Condition::requiredTexts() const
{
    QList<QPair<int, QString>> texts;
    if (root_)
        root_->requiredTexts(texts);
    return texts;
}

// Gives the where text and fills binds in the order of its "?" marks. columnNames must follow the
// order of the columns the condition was bound to, because nodes look names up by index. When
// exact comes back false, the caller still has to run matches() on the records it reads; an empty
// text with exact true means there is no condition at all.
QString Condition::sqlNarrowing(const QStringList& columnNames, QVariantList& binds, bool* exact) const
{
    binds.clear();
    if (exact)
        *exact = !root_;
    if (!root_)
        return {};
    SqlNames names;
    // Each name is copied because replace() changes it. A quote inside a name is doubled, as SQL
    // identifiers need: a"b becomes "a""b".
    for (QString name : columnNames)
        names.quoted << QLatin1Char('"') + name.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
    SqlPart part = root_->sql(names);
    if (exact)
        *exact = part.exact && !part.sql.isEmpty();
    binds = part.binds;
    return part.sql;
}

Condition parseFilter(const QString& text, const QList<ColumnDef>& columns)
{
    if (text.trimmed().isEmpty())
        return Condition();
    const QString context = QStringLiteral("Invalid filter \"%1\"").arg(shownText(text));
    std::shared_ptr<const Syntax> syntax;
    try {
        Parser p(text);
        syntax = p.condition();
        // condition() simply stops at a token it cannot use, so without this check the rest would
        // be ignored: in a = 1 b = 2 the first comparison is read, and the b at position 7 is
        // reported.
        if (!p.atEnd())
            p.fail(QStringLiteral("AND, OR or the end of the filter"));
    } catch (const SyntaxFault& f) {
        throw Error(QStringLiteral("%1: %2.").arg(context, f.detail));
    }
    return bindCondition(syntax, columns, context);
}

// Sorting a single value follows the same order as the filters, blanks included.
int compareForSort(const QVariant& a, const QVariant& b, FieldType type)
{
    return compareAs(classOf(type), a, b);
}

// The first key that differs decides, and later keys are not read. Text is compared by compareText
// even beyond ASCII, whereas sortedOrder ranks such texts by the locale's collation.
int compareRecords(const QVariantList& a, const QVariantList& b, const QList<SortKey>& keys)
{
    for (const SortKey& k : keys) {
        const int c = compareAs(classOf(k.type), cell(a, k.column), cell(b, k.column));
        if (c != 0)
            return k.descending ? -c : c;
    }
    return 0;
}

// A key's value as a number that orders as compareAs orders the values of its class: the value itself
// for numbers and logicals, the day for dates (a blank date first).
static double keyNumber(Cls cls, const QVariant& v)
{
    switch (cls) {
    case Cls::Number: return asNumber(v);
    case Cls::Boolean: return asBool(v) ? 1 : 0;
    case Cls::Date: {
        const QDate d = asDate(v);
        // Minus infinity lies below every day number, so blank dates come first in ascending
        // order, as they do in compareAs.
        return d.isValid() ? double(d.toJulianDay()) : -std::numeric_limits<double>::infinity();
    }
    case Cls::Text: break;
    }
    return 0;
}

// Returns record indexes in sorted order: the first element is the index of the record that comes
// first. record is called once for each key and record, and the reference it gives must stay valid
// while the cell is read. A count of zero or less gives an empty list.
std::vector<int> sortedOrder(int count, const std::function<const QVariantList&(int)>& record,
                             const QList<SortKey>& keys)
{
    std::vector<int> order(size_t(std::max(count, 0)));
    std::iota(order.begin(), order.end(), 0);
    if (keys.isEmpty() || count < 2)
        return order;
    // Every key of every record is read once into a number: texts as their rank among the distinct
    // texts of the key, so that records compare as numbers and each text is compared only with the
    // other texts, not once per comparison of two records.
    const size_t width = size_t(keys.size());
    // One row for each record and one column for each key: with two keys, the second key of record
    // 2 stands at 2 * 2 + 1 = 5.
    std::vector<double> numbers(size_t(count) * width);
    for (size_t k = 0; k < width; ++k) {
        const SortKey& key = keys[qsizetype(k)];
        const Cls cls = classOf(key.type);
        if (cls != Cls::Text) {
            for (int i = 0; i < count; ++i)
                numbers[size_t(i) * width + k] = keyNumber(cls, cell(record(i), key.column));
            continue;
        }
        // Texts are gathered exactly as written, so "Ann" and "ann" are two entries with ranks of
        // their own. For "b", "a", "b" the distinct texts are b and a, and textIndex becomes 0, 1,
        // 0.
        QHash<QString, int> seen;
        std::vector<QString> distinct;
        std::vector<int> textIndex(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            const QString text = asText(cell(record(i), key.column));
            auto at = seen.constFind(text);
            if (at == seen.constEnd()) {
                at = seen.insert(text, int(distinct.size()));
                distinct.push_back(text);
            }
            textIndex[size_t(i)] = *at;
        }
        std::vector<int> byText(distinct.size());
        std::iota(byText.begin(), byText.end(), 0);
        if (std::all_of(distinct.begin(), distinct.end(), isPlainAscii)) {
            // A plain sort is enough, because the texts are distinct and compareText gives 0 for
            // identical texts alone, so no two entries tie.
            std::sort(byText.begin(), byText.end(),
                      [&](int x, int y) { return compareText(distinct[size_t(x)], distinct[size_t(y)]) < 0; });
        } else {
            // Texts beyond ASCII ("Åberg", "Ødegaard") stand where the locale's collation puts them: with the
            // letters they are a form of, or after Z where the language has them there. Every text of the key
            // is ranked the same way, so the order stays one order; what the collation holds equal keeps the
            // engine's own order.
            QCollator collator{QLocale()};
            collator.setCaseSensitivity(Qt::CaseInsensitive);
            // Sort keys are made once for each text, since comparing two ready keys is cheaper
            // than collating the texts again at every step of the sort.
            std::vector<QCollatorSortKey> collated;
            collated.reserve(distinct.size());
            for (const QString& text : distinct)
                collated.push_back(collator.sortKey(text));
            std::sort(byText.begin(), byText.end(), [&](int x, int y) {
                const int c = collated[size_t(x)].compare(collated[size_t(y)]);
                return c != 0 ? c < 0 : compareText(distinct[size_t(x)], distinct[size_t(y)]) < 0;
            });
        }
        // Turns the sorted list round, from "which text stands at r" to "where does this text
        // stand". For b and a, byText is 1, 0, so b gets rank 1 and a gets rank 0, and the records
        // b, a, b receive 1, 0, 1.
        std::vector<int> rank(distinct.size());
        for (size_t r = 0; r < byText.size(); ++r)
            rank[size_t(byText[r])] = int(r);
        for (int i = 0; i < count; ++i)
            numbers[size_t(i) * width + k] = rank[size_t(textIndex[size_t(i)])];
    }
    // Stable, so records equal in every key keep their given order, under descending keys as well,
    // because a difference of 0 has no direction to turn.
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
        const double* a = &numbers[size_t(x) * width];
        const double* b = &numbers[size_t(y) * width];
        for (size_t k = 0; k < width; ++k) {
            const int c = sign3(a[k], b[k]);
            if (c != 0)
                return (keys[qsizetype(k)].descending ? -c : c) < 0;
        }
        return false;
    });
    return order;
}

void sortRecords(QList<QVariantList>& records, const QList<SortKey>& keys)
{
    if (keys.isEmpty() || records.size() < 2)
        return;
    // The order is complete before a record is moved, since reading keys from a moved record would
    // give blanks. Each index occurs once in it, so no record is moved twice.
    const std::vector<int> order =
        sortedOrder(int(records.size()), [&](int i) -> const QVariantList& { return records[i]; }, keys);
    QList<QVariantList> sorted;
    sorted.reserve(records.size());
    for (int i : order)
        sorted.append(std::move(records[i]));
    records.swap(sorted);
}

// Reads SELECT * FROM table, then an optional WHERE, an optional ORDER BY and one optional
// semicolon. Only the shape is checked: field names are kept as words until where() or order() is
// given the columns, so a statement can be parsed before the table is known. The query text is
// kept for the messages of those later calls.
SelectStatement SelectStatement::parse(const QString& sql)
{
    SelectStatement st;
    st.sql_ = sql;
    const QString context = QStringLiteral("Invalid query \"%1\"").arg(shownText(sql));
    try {
        Parser p(sql);
        p.expectKeyword("select");
        if (p.peek().kind != Tok::Star)
            p.fail(QStringLiteral("\"*\" (a query selects every field)"));
        p.take();
        p.expectKeyword("from");
        const Token table = p.peek();
        // Keeps a forgotten table name from being filled by the next keyword: in select * from
        // where a = 1 the fault is reported at where.
        static const char* reserved[] = {"select", "from", "where", "order", "by", "and", "or", "not"};
        bool isReserved = false;
        for (const char* w : reserved)
            isReserved = isReserved || isKeyword(table, w);
        if (table.kind != Tok::Name || isReserved)
            p.fail(QStringLiteral("a table name"));
        p.take();
        st.table_ = table.text;
        if (isKeyword(p.peek(), "where")) {
            p.take();
            // Stops by itself at ORDER or the semicolon, as neither can continue a condition.
            st.where_ = p.condition();
        }
        if (isKeyword(p.peek(), "order")) {
            p.take();
            p.expectKeyword("by");
            for (;;) {
                const Token k = p.peek();
                OrderTerm term;
                if (k.kind == Tok::Number) {
                    bool ok = false;
                    // toInt refuses "1.5" and "1e2", and the lower limit refuses 0 and -1. The
                    // upper limit depends on the table and is tested in order(). The token is not
                    // taken yet, so the message points at it.
                    term.number = k.text.toInt(&ok);
                    if (!ok || term.number < 1)
                        p.fail(QStringLiteral("a field name or a column number"));
                } else if (k.kind == Tok::Name && !isKeyword(k, "asc") && !isKeyword(k, "desc")) {
                    term.name = k.text;
                } else {
                    p.fail(QStringLiteral("a field name or a column number"));
                }
                p.take();
                if (isKeyword(p.peek(), "asc")) {
                    p.take();
                } else if (isKeyword(p.peek(), "desc")) {
                    p.take();
                    term.descending = true;
                }
                st.order_.append(term);
                if (p.peek().kind != Tok::Comma)
                    break;
                p.take();
            }
        }
        if (p.peek().kind == Tok::Semicolon)
            p.take();
        // Names what could still have followed at this point, which depends on the clauses already
        // read.
        if (!p.atEnd())
            p.fail(st.order_.isEmpty() ? (st.where_ ? QStringLiteral("AND, OR, ORDER BY or the end of the query")
                                                    : QStringLiteral("WHERE, ORDER BY or the end of the query"))
                                       : QStringLiteral("\",\" or the end of the query"));
    } catch (const SyntaxFault& f) {
        throw Error(QStringLiteral("%1: %2.").arg(context, f.detail));
    }
    return st;
}

// Binds the stored tree afresh on each call, so one statement can serve different column lists.
// Without a WHERE the condition matches every record.
Condition SelectStatement::where(const QList<ColumnDef>& columns) const
{
    return bindCondition(where_, columns, QStringLiteral("Invalid query \"%1\"").arg(shownText(sql_)));
}

// Turns the ORDER BY terms into sort keys, in the order written, so the first stays the most
// significant. Each key takes its type from the column, which decides how its values compare.
QList<SortKey> SelectStatement::order(const QList<ColumnDef>& columns) const
{
    QList<SortKey> keys;
    const QString context = QStringLiteral("Invalid query \"%1\"").arg(shownText(sql_));
    try {
        Binder binder(columns);
        for (const OrderTerm& t : order_) {
            SortKey k;
            // A term with no name was written as a column number, since a name token has at least
            // one character. Numbers count from 1 and indexes from 0, so ORDER BY 2 sorts by
            // column index 1.
            if (t.name.isEmpty()) {
                if (t.number > binder.count())
                    throw SyntaxFault{QStringLiteral("the table has no column %1").arg(t.number)};
                k.column = t.number - 1;
            } else {
                k.column = binder.column(t.name);
            }
            k.type = binder.def(k.column).type;
            k.descending = t.descending;
            keys.append(k);
        }
    } catch (const SyntaxFault& f) {
        throw Error(QStringLiteral("%1: %2.").arg(context, f.detail));
    }
    return keys;
}

} // namespace db
