// A loosely typed value as property lists hold them: text, integer, real, boolean,
// dictionary or array. Reading a member that is missing or of another kind gives an empty value.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace eng {

class Value;
using ValueMap = std::map<std::string, Value>;
using ValueVector = std::vector<Value>;

class Value {
public:
    enum class Type { None, String, Integer, Real, Boolean, Dict, Array };

    Value() = default;
    Value(std::string s);
    Value(const char* s);
    Value(int i);
    Value(double d);
    Value(bool b);
    Value(ValueMap m);
    Value(ValueVector v);

    Type type() const;
    bool isNone() const { return type() == Type::None; }

    /// The stored text, an integer's decimal text, or empty text for any other kind.
    std::string asString() const;
    /// The stored integer (a real is truncated, a boolean is 0/1, a text is read as atoi
    /// reads it), or 0 for any other kind.
    int asInt() const;
    /// The stored real or integer (a text is read as atof reads it), or 0.0 for any other kind.
    double asDouble() const;
    /// The stored boolean (or a non-zero number), false otherwise.
    bool asBool() const;
    /// The stored dictionary, or an empty one.
    const ValueMap& asDict() const;
    /// The stored array, or an empty one.
    const ValueVector& asArray() const;

    /// Member of a dictionary; an empty value when this is no dictionary or the key is missing.
    const Value& operator[](const std::string& key) const;
    /// Element of an array; an empty value when this is no array or the index is outside it.
    const Value& operator[](size_t index) const;

private:
    std::variant<std::monostate, std::string, int, double, bool, std::shared_ptr<ValueMap>,
                 std::shared_ptr<ValueVector>>
        data_;
};

} // namespace eng
