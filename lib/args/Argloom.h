#pragma once

// Including this header gives the whole parser library.
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "ArgloomExceptions.h"
#include "ArgloomStringTools.h"
#include "ArgumentGroups.h"
#include "ParamConstraint.h"
#include "Parameter.h"
#include "Values.h"

namespace Argl {

// Whether a value read without a type constraint, alone or as an element of a list, becomes a
// STRING value of the same text. When it does not, the text is a number and is read as one
// ("007" as the INT 7), or fails to convert when out of range. A caller that only wants texts
// back can hand the parser just the values for which this is false.
bool InfersAsText(const std::string& value);

// Turns an argument vector into keyed parameters with typed values. Register abbreviations
// and constraints first, then Parse, then read values by key.
class Argloom {
public:
    Argloom() = default;
    // Parses at once, with no abbreviation and no constraint registered.
    Argloom(int argc, const char* const* argv);
    Argloom(const Argloom&) = delete;
    Argloom& operator=(const Argloom&) = delete;
    ~Argloom() = default;

    // A second Parse keeps the parameters already there and adds only new keys.
    void Parse(int argc, const char* const* argv);

    // Throws ArgloomInvalidKeyException when the key was not parsed.
    const Value& operator[](const std::string& key) const;
    bool HasParam(const std::string& key) const;
    const std::string& GetExecutableName() const { return executableName; }

    // The first registration of an abbreviation wins.
    void RegisterAbbreviation(const std::string& abbreviation, const std::string& longKey);
    // Throws ArgloomInvalidKeyException when the abbreviation is not registered.
    const std::string& GetAbbreviation(const std::string& abbreviation) const;
    bool HasAbbreviation(const std::string& abbreviation) const;
    void ClearAbbreviations();

    // A later constraint for a key wholly replaces the earlier one.
    void RegisterConstraints(const std::vector<ParamConstraint>& constraints);
    void ClearConstraints();
    // Null when the key has no constraint.
    const ParamConstraint* GetConstraintForKey(const std::string& key) const;

    // With crash-on-fail on, a constraint failure ends the process with its fatal line.
    void SetCrashOnFail(bool crashOnFail);
    bool GetCrashOnFail() const { return crashOnFail; }

private:
    void PopulateRawArgs(int argc, const char* const* argv);
    void ExpandAbbreviations();
    std::unique_ptr<Parameter> ParseParameter(const ArgumentGroup& group) const;
    // Null when a numeric text does not convert.
    std::unique_ptr<Value> ParseValue(const std::vector<std::string>& values,
                                      const ParamConstraint* constraint) const;
    void ApplyConstraints();
    void AddParameter(std::unique_ptr<Parameter> parameter);

    std::string executableName;
    std::unordered_map<std::string, std::unique_ptr<Parameter>> parameters;
    std::unordered_map<std::string, std::string> abbreviations;
    std::unordered_map<std::string, ParamConstraint> parameterConstraints;
    // Keys in the order of their first registration, so constraints apply the same way
    // on every run.
    std::vector<std::string> constraintOrder;
    std::vector<std::string> rawArgs;
    bool crashOnFail = true;
};

}  // namespace Argl
