#pragma once
#include <QString>
#include <QStringList>

#include <vector>

namespace vx {

// The client interfaces of outside SOAP services the program knows, by name: what a
// transport would need to call them (namespace, action pattern, style, operations and
// their argument element names). Only declarations; nothing here sends a request.

// XML types of arguments and results.
enum class SoapType { WideString, Integer, Double, DateTime, Boolean, StringArray };

struct SoapArgument {
    QString element; // the argument's element name
    SoapType type = SoapType::WideString;
};

struct SoapOperation {
    QString name;
    std::vector<SoapArgument> arguments;
    SoapType result = SoapType::WideString;
};

// An array type registered in a namespace under its XML name; with `array` off, a named
// type that is the element type itself (a result type of an operation).
struct SoapArrayType {
    QString cppName;
    QString xmlName;
    QString nameSpace;
    SoapType element = SoapType::WideString;
    bool array = true;
};

struct SoapInterface {
    QString name;
    QString nameSpace;     // empty while the installation has not set it
    QString actionPattern; // "%operationName%" stands for the operation
    QString charset = QStringLiteral("utf-8");
    bool documentStyle = true;
    std::vector<SoapOperation> operations;
    std::vector<SoapArrayType> types;

    const SoapOperation* operation(const QString& name) const;
    // The SOAP action of an operation: the pattern with the operation's name.
    QString soapAction(const QString& operationName) const;
};

// Registers (or replaces) an interface under its name.
void registerSoapInterface(SoapInterface i);
// The registered interfaces, by name in registration order; null when not registered.
QStringList registeredSoapInterfaces();
const SoapInterface* findSoapInterface(const QString& name);
void clearSoapInterfaces();

} // namespace vx
