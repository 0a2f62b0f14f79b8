#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace Argl {

enum DATA_TYPE : std::int32_t {
    VOID = 0,
    INT = 1,
    FLOAT = 2,
    STRING = 3,
    LIST = 4,
};

// A typed parameter value. Values live on the heap and are never copied by construction
// or assignment; Deepcopy is the only copy. A request that does not fit the kind throws
// ArgloomValueNotConvertibleException.
class Value {
public:
    Value(const Value&) = delete;
    Value& operator=(const Value&) = delete;
    virtual ~Value() = default;

    DATA_TYPE GetDataType() const { return dataType; }

    // The copy is owned by the caller.
    virtual Value* Deepcopy() const = 0;
    virtual std::string GetAsOsString() const = 0;
    virtual long long GetInt64() const = 0;
    virtual int GetInt32() const = 0;
    virtual long double GetFloat64() const = 0;
    virtual double GetFloat32() const = 0;
    virtual std::string GetString() const = 0;
    virtual const std::vector<Value*>& GetList() const = 0;

protected:
    explicit Value(DATA_TYPE dataType) : dataType(dataType) {}

private:
    const DATA_TYPE dataType;
};

std::ostream& operator<<(std::ostream& os, const Value& value);

class VoidValue : public Value {
public:
    VoidValue();

    Value* Deepcopy() const override;
    std::string GetAsOsString() const override;
    long long GetInt64() const override;
    int GetInt32() const override;
    long double GetFloat64() const override;
    double GetFloat32() const override;
    std::string GetString() const override;
    const std::vector<Value*>& GetList() const override;
};

class IntValue : public Value {
public:
    explicit IntValue(const long long& value);

    Value* Deepcopy() const override;
    std::string GetAsOsString() const override;
    long long GetInt64() const override;
    // The low 32 bits, as a signed number.
    int GetInt32() const override;
    long double GetFloat64() const override;
    double GetFloat32() const override;
    std::string GetString() const override;
    const std::vector<Value*>& GetList() const override;

    const long long& GetValue() const { return value; }
    operator long long() const { return value; }
    operator int() const { return GetInt32(); }

private:
    long long value;
};

class FloatValue : public Value {
public:
    explicit FloatValue(const long double& value);

    Value* Deepcopy() const override;
    std::string GetAsOsString() const override;
    // Integer requests truncate toward zero and saturate at the type's limits; NaN gives 0.
    long long GetInt64() const override;
    int GetInt32() const override;
    long double GetFloat64() const override;
    double GetFloat32() const override;
    std::string GetString() const override;
    const std::vector<Value*>& GetList() const override;

    const long double& GetValue() const { return value; }
    operator long double() const { return value; }
    operator double() const { return GetFloat32(); }

private:
    long double value;
};

class StringValue : public Value {
public:
    explicit StringValue(const std::string& value);

    Value* Deepcopy() const override;
    std::string GetAsOsString() const override;
    long long GetInt64() const override;
    int GetInt32() const override;
    long double GetFloat64() const override;
    double GetFloat32() const override;
    std::string GetString() const override;
    const std::vector<Value*>& GetList() const override;

    const std::string& GetValue() const { return value; }
    operator std::string() const { return value; }

private:
    std::string value;
};

// Owns its elements: AddValue stores a deep copy, and deleting the list deletes them.
class ListValue : public Value {
public:
    ListValue();
    ~ListValue() override;

    Value* Deepcopy() const override;
    std::string GetAsOsString() const override;
    long long GetInt64() const override;
    int GetInt32() const override;
    long double GetFloat64() const override;
    double GetFloat32() const override;
    std::string GetString() const override;
    const std::vector<Value*>& GetList() const override;

    const std::vector<Value*>& GetValue() const { return values; }
    // The pointers stay owned by the list.
    operator std::vector<Value*>() const { return values; }

    // The caller keeps ownership of the argument; throws std::invalid_argument for null.
    void AddValue(const Value* value);
    // Takes the value over without a copy; throws std::invalid_argument for null.
    void AddValue(std::unique_ptr<Value> value);

private:
    std::vector<Value*> values;
};

}  // namespace Argl
