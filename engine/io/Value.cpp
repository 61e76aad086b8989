/*
 * Builds and reads the variant behind a property-list value. Each scalar reader tries in turn the
 * stored kinds it can convert and otherwise falls back to a zero, false or empty result. The
 * readers that return references fall back to function-local statics instead, so a chain of
 * lookups can pass through missing members without a test at each step, and the reference stays
 * valid after the call.
 */
#include "engine/io/Value.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace eng {

namespace {

const Value& noneValue() {
    static const Value none;
    return none;
}

const ValueMap& emptyMap() {
    static const ValueMap empty;
    return empty;
}

const ValueVector& emptyVector() {
    static const ValueVector empty;
    return empty;
}

// Saturates instead of the undefined behaviour of casting an out-of-range real to int.
int truncateToInt(double d) {
    // NaN fails both range tests below, and casting it to int would be undefined, so it is caught
    // first.
    if (std::isnan(d)) {
        return 0;
    }
    // A double holds both int limits exactly, so the bounds do not round: with a 32-bit int, 3e9
    // gives 2147483647, while -2.9 passes both tests and is cut to -2.
    if (d >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (d <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(d);
}

// atoi's reading (leading blanks, a sign, digits, the rest ignored), but saturating where
// atoi itself would be undefined.
int textToInt(const std::string& s) {
    // strtoll itself clamps at the long long limits, so even a thirty-digit text ends in the int
    // clamp below; a text with no leading number gives 0.
    const long long v = std::strtoll(s.c_str(), nullptr, 10);
    if (v > std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::max();
    }
    if (v < std::numeric_limits<int>::min()) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(v);
}

} // namespace

Value::Value(std::string s) : data_(std::move(s)) {}
// A null pointer becomes empty text, because building a std::string from null is undefined.
Value::Value(const char* s) : data_(std::string(s ? s : "")) {}
Value::Value(int i) : data_(i) {}
Value::Value(double d) : data_(d) {}
Value::Value(bool b) : data_(b) {}
// Copying a Value copies only this pointer, so copies share one dictionary; the same holds for
// arrays. The class hands both out as const.
Value::Value(ValueMap m) : data_(std::make_shared<ValueMap>(std::move(m))) {}
Value::Value(ValueVector v) : data_(std::make_shared<ValueVector>(std::move(v))) {}

Value::Type Value::type() const {
    // The case numbers are positions in the variant declared for data_, so adding or reordering an
    // alternative there must be matched here.
    switch (data_.index()) {
    case 1:
        return Type::String;
    case 2:
        return Type::Integer;
    case 3:
        return Type::Real;
    case 4:
        return Type::Boolean;
    case 5:
        return Type::Dict;
    case 6:
        return Type::Array;
    default:
        return Type::None;
    }
}

std::string Value::asString() const {
    if (const auto* s = std::get_if<std::string>(&data_)) {
        return *s;
    }
    if (const auto* i = std::get_if<int>(&data_)) {
        return std::to_string(*i);
    }
    return {};
}

int Value::asInt() const {
    if (const auto* i = std::get_if<int>(&data_)) {
        return *i;
    }
    if (const auto* d = std::get_if<double>(&data_)) {
        return truncateToInt(*d);
    }
    if (const auto* b = std::get_if<bool>(&data_)) {
        return *b ? 1 : 0;
    }
    if (const auto* s = std::get_if<std::string>(&data_)) {
        return textToInt(*s);
    }
    return 0;
}

double Value::asDouble() const {
    if (const auto* d = std::get_if<double>(&data_)) {
        return *d;
    }
    if (const auto* i = std::get_if<int>(&data_)) {
        return *i;
    }
    if (const auto* s = std::get_if<std::string>(&data_)) {
        return std::strtod(s->c_str(), nullptr);
    }
    return 0.0;
}

bool Value::asBool() const {
    if (const auto* b = std::get_if<bool>(&data_)) {
        return *b;
    }
    if (const auto* i = std::get_if<int>(&data_)) {
        return *i != 0;
    }
    if (const auto* d = std::get_if<double>(&data_)) {
        return *d != 0.0;
    }
    return false;
}

const ValueMap& Value::asDict() const {
    if (const auto* m = std::get_if<std::shared_ptr<ValueMap>>(&data_)) {
        return **m;
    }
    return emptyMap();
}

const ValueVector& Value::asArray() const {
    if (const auto* v = std::get_if<std::shared_ptr<ValueVector>>(&data_)) {
        return **v;
    }
    return emptyVector();
}

const Value& Value::operator[](const std::string& key) const {
    const ValueMap& m = asDict();
    auto it = m.find(key);
    return it == m.end() ? noneValue() : it->second;
}

const Value& Value::operator[](size_t index) const {
    const ValueVector& v = asArray();
    return index < v.size() ? v[index] : noneValue();
}

} // namespace eng
