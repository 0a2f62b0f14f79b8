/*
 * Implements the Value kinds. Each kind overrides every getter: it returns its own data, converts
 * between integer and floating kinds, or throws ArgloomValueNotConvertibleException where it has
 * no such form. Numbers print through FormatNumber, so their text does not depend on the global
 * locale. ListValue owns its elements; Deepcopy, AddValue and the destructor keep that ownership
 * exact, with a unique_ptr holding each new value until the vector has it.
 */
#include "Values.h"

#include <cstdint>
#include <limits>
#include <locale>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "ArgloomExceptions.h"
#include "ArgloomNumberCasts.h"

namespace Argl {

namespace {

// Like an ostream with default settings in the classic locale, whatever the global one is.
template <typename Number>
std::string FormatNumber(const Number& number) {
    std::ostringstream os;
    os.imbue(std::locale::classic());
    os << number;
    return os.str();
}

// Marked noreturn, so the getters that only call it need no return statement.
[[noreturn]] void ThrowNotConvertible() {
    throw ArgloomValueNotConvertibleException();
}

}  // namespace

// Streams the labelled form from GetAsOsString, not the bare value.
std::ostream& operator<<(std::ostream& os, const Value& value) {
    return os << value.GetAsOsString();
}

// VoidValue

VoidValue::VoidValue() : Value(VOID) {}

Value* VoidValue::Deepcopy() const {
    return new VoidValue();
}
std::string VoidValue::GetAsOsString() const {
    return "VoidValue";
}
long long VoidValue::GetInt64() const {
    ThrowNotConvertible();
}
int VoidValue::GetInt32() const {
    ThrowNotConvertible();
}
long double VoidValue::GetFloat64() const {
    ThrowNotConvertible();
}
double VoidValue::GetFloat32() const {
    ThrowNotConvertible();
}
std::string VoidValue::GetString() const {
    ThrowNotConvertible();
}
const std::vector<Value*>& VoidValue::GetList() const {
    ThrowNotConvertible();
}

// IntValue

IntValue::IntValue(const long long& value) : Value(INT), value(value) {}

Value* IntValue::Deepcopy() const {
    return new IntValue(value);
}
std::string IntValue::GetAsOsString() const {
    return "IntValue: " + GetString();
}
long long IntValue::GetInt64() const {
    return value;
}

int IntValue::GetInt32() const {
    // Reinterprets the low 32 bits without the implementation-defined narrowing cast.
    const std::uint32_t low = static_cast<std::uint32_t>(value);
    // Low halves up to INT32_MAX are returned as they are, and larger ones are moved into the
    // negative range. For example, 2147483648 gives low 0x80000000 and so -2147483648. Likewise,
    // -1 gives 0xFFFFFFFF, that is 0x7FFFFFFF plus INT32_MIN, which is -1.
    if (low <= static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())) {
        return static_cast<std::int32_t>(low);
    }
    return static_cast<std::int32_t>(low - 0x80000000u) + std::numeric_limits<std::int32_t>::min();
}

long double IntValue::GetFloat64() const {
    return static_cast<long double>(value);
}
double IntValue::GetFloat32() const {
    return static_cast<double>(value);
}
std::string IntValue::GetString() const {
    return FormatNumber(value);
}
const std::vector<Value*>& IntValue::GetList() const {
    ThrowNotConvertible();
}

// FloatValue

FloatValue::FloatValue(const long double& value) : Value(FLOAT), value(value) {}

Value* FloatValue::Deepcopy() const {
    return new FloatValue(value);
}
std::string FloatValue::GetAsOsString() const {
    return "FloatValue: " + GetString();
}

long long FloatValue::GetInt64() const {
    // 3.9 gives 3, -3.9 gives -3, and 1e30 gives the long long maximum.
    return Internal::SaturatingTruncate<long long>(value);
}
int FloatValue::GetInt32() const {
    return Internal::SaturatingTruncate<int>(value);
}

long double FloatValue::GetFloat64() const {
    return value;
}
double FloatValue::GetFloat32() const {
    // Values above the double range give an infinity of the same sign.
    return Internal::RoundToDouble(value);
}
std::string FloatValue::GetString() const {
    // Default stream precision is six significant digits, so 2.5 gives "2.5" and 1234567.0 gives
    // "1.23457e+06".
    return FormatNumber(value);
}
const std::vector<Value*>& FloatValue::GetList() const {
    ThrowNotConvertible();
}

// StringValue

StringValue::StringValue(const std::string& value) : Value(STRING), value(value) {}

Value* StringValue::Deepcopy() const {
    return new StringValue(value);
}
std::string StringValue::GetAsOsString() const {
    // Unlike the numeric kinds, this prints the stored text directly rather than through
    // GetString.
    return "StringValue: " + value;
}
long long StringValue::GetInt64() const {
    ThrowNotConvertible();
}
int StringValue::GetInt32() const {
    ThrowNotConvertible();
}
long double StringValue::GetFloat64() const {
    ThrowNotConvertible();
}
double StringValue::GetFloat32() const {
    ThrowNotConvertible();
}
std::string StringValue::GetString() const {
    return value;
}
const std::vector<Value*>& StringValue::GetList() const {
    ThrowNotConvertible();
}

// ListValue

ListValue::ListValue() : Value(LIST) {}

ListValue::~ListValue() {
    // Each element is owned by the list, so deleting the list deletes them; nested lists free
    // their own elements in turn.
    for (Value* element : values) {
        delete element;
    }
    values.clear();
}

Value* ListValue::Deepcopy() const {
    // The copy is held by a unique_ptr, so a throw while copying an element frees the partial
    // list. Each element is itself deep-copied through AddValue, so nested lists are copied all
    // the way down.
    auto copy = std::make_unique<ListValue>();
    for (const Value* element : values) {
        copy->AddValue(element);
    }
    return copy.release();
}

std::string ListValue::GetAsOsString() const {
    std::string text = "ListValue: [";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) {
            text += ", ";
        }
        // Elements print in their own labelled form, for example "ListValue: [IntValue: 1,
        // StringValue: a]".
        text += values[i]->GetAsOsString();
    }
    text += ']';
    return text;
}

long long ListValue::GetInt64() const {
    ThrowNotConvertible();
}
int ListValue::GetInt32() const {
    ThrowNotConvertible();
}
long double ListValue::GetFloat64() const {
    ThrowNotConvertible();
}
double ListValue::GetFloat32() const {
    ThrowNotConvertible();
}
std::string ListValue::GetString() const {
    ThrowNotConvertible();
}
const std::vector<Value*>& ListValue::GetList() const {
    return values;
}

void ListValue::AddValue(const Value* value) {
    if (value == nullptr) {
        throw std::invalid_argument("ListValue::AddValue: null value");
    }
    // Owned here until the list holds it, so a push that throws cannot lose it. (Room made
    // for one more element at a time would copy the whole list on every push.)
    AddValue(std::unique_ptr<Value>(value->Deepcopy()));
}

void ListValue::AddValue(std::unique_ptr<Value> value) {
    if (!value) {
        throw std::invalid_argument("ListValue::AddValue: null value");
    }
    // The pointer is pushed before release: if push_back throws, the unique_ptr still owns the
    // value and deletes it.
    values.push_back(value.get());
    value.release();
}

}  // namespace Argl
