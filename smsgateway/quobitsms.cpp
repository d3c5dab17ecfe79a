// The C interface of the library: what foreign callers load.
#include "quobitsms.h"

#include "gateway.h"
#include "registration.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <new>
#include <string>
#include <system_error>

// Callers see only the forward declaration in the header, so the Gateway inside can change without
// breaking them.
struct QuobitSMSGateway {
    vx::Gateway gateway;
};

namespace vx {
namespace {

// Atomic because different objects may be used from different threads at once; DllCanUnloadNow
// reads both counters.
std::atomic<long> liveObjects{0};
// Counted apart from the objects, since a result string may outlive the Gateway that made it.
std::atomic<long> liveResults{0};

std::string text(const char* s)
{
    return s ? std::string(s) : std::string();
}

// Copies value with its closing NUL into malloc memory, which QuobitSMS_free must release. A
// failed allocation returns NULL and is not counted.
char* result(const std::string& value)
{
    auto* out = static_cast<char*>(std::malloc(value.size() + 1));
    if (!out)
        return nullptr;
    std::memcpy(out, value.c_str(), value.size() + 1);
    ++liveResults;
    return out;
}

// No exception may cross into a C caller; any failure is the "-1" result.
template <typename Call>
char* guarded(QuobitSMSGateway* object, Call call)
{
    // A NULL object and a throwing call give the same "-1" as a failed request; Gateway_replied is
    // what separates that from the gateway's own "-1".
    try {
        if (!object)
            return result("-1");
        return result(call(object->gateway));
    } catch (...) {
        // Building the "-1" can itself run out of memory, so a second handler ends in NULL.
        try {
            return result("-1");
        } catch (...) {
            return nullptr;
        }
    }
}

// Both Gateway_create and DllGetClassObject come through here, so their objects are counted alike.
// The count rises only after construction succeeds, and Gateway_destroy lowers it.
QuobitSMSGateway* newGateway()
{
    try {
        auto* object = new QuobitSMSGateway{};
        ++liveObjects;
        return object;
    } catch (...) {
        return nullptr;
    }
}

} // namespace
} // namespace vx

using namespace vx;

extern "C" {

QuobitSMSGateway* Gateway_create(void)
{
    return newGateway();
}

void Gateway_destroy(QuobitSMSGateway* gateway)
{
    // Returns before the count is touched, so destroying NULL cannot drive liveObjects below zero.
    if (!gateway)
        return;
    delete gateway;
    --liveObjects;
}

char* Gateway_getinfo(QuobitSMSGateway* gateway, const char* UserName, const char* Password)
{
    return guarded(gateway, [&](Gateway& g) { return g.getinfo(text(UserName), text(Password)); });
}

int Gateway_replied(QuobitSMSGateway* gateway)
{
    return gateway && gateway->gateway.replied() ? 1 : 0;
}

void Gateway_clearsmsbasket(QuobitSMSGateway* gateway)
{
    if (gateway)
        gateway->gateway.clearsmsbasket();
}

int Gateway_addtosmsbasket(QuobitSMSGateway* gateway, const char* MsgBody, const char* GSMNo)
{
    if (!gateway)
        return QUOBITSMS_E_NOOBJECT;
    // A BasketError carries the reason a row was refused; whatever else is thrown is reported as
    // lack of memory.
    try {
        gateway->gateway.addtosmsbasket(text(MsgBody), text(GSMNo));
        return QUOBITSMS_OK;
    } catch (const BasketError& e) {
        return e.kind() == BasketError::Kind::TooLong ? QUOBITSMS_E_TOOLONG : QUOBITSMS_E_BADTEXT;
    } catch (...) {
        return QUOBITSMS_E_NOMEMORY;
    }
}

char* Gateway_sendsms(QuobitSMSGateway* gateway, const char* UserName, const char* Password,
    const char* Originator, const char* SDate)
{
    return guarded(gateway,
        [&](Gateway& g) { return g.sendsms(text(UserName), text(Password), text(Originator), text(SDate)); });
}

char* Gateway_sendtext(QuobitSMSGateway* gateway, const char* UserName, const char* Password, const char* Text,
    const char* Numbers, const char* Originator, const char* SDate)
{
    return guarded(gateway, [&](Gateway& g) {
        return g.sendtext(text(UserName), text(Password), text(Text), text(Numbers), text(Originator), text(SDate));
    });
}

char* Gateway_getmsgstatus(QuobitSMSGateway* gateway, const char* UserName, const char* Password, const char* MSGID)
{
    return guarded(gateway, [&](Gateway& g) { return g.getmsgstatus(text(UserName), text(Password), text(MSGID)); });
}

char* Gateway_getmsgstatusundelivered(
    QuobitSMSGateway* gateway, const char* UserName, const char* Password, const char* MSGID)
{
    return guarded(gateway,
        [&](Gateway& g) { return g.getmsgstatusundelivered(text(UserName), text(Password), text(MSGID)); });
}

char* Gateway_getmsgstatustodate(
    QuobitSMSGateway* gateway, const char* UserName, const char* Password, const char* FDate, const char* LDate)
{
    return guarded(gateway, [&](Gateway& g) {
        return g.getmsgstatustodate(text(UserName), text(Password), text(FDate), text(LDate));
    });
}

char* Gateway_about(QuobitSMSGateway* gateway)
{
    // With NULL, a temporary Gateway built from default settings answers, and it is not counted as
    // a live object. Failure gives NULL here, not "-1".
    try {
        // The text is the same for every object, so a NULL one will do too.
        return result(gateway ? gateway->gateway.about() : Gateway(GatewaySettings{}).about());
    } catch (...) {
        return nullptr;
    }
}

void QuobitSMS_free(char* result)
{
    // NULL was never counted by result(), so it must not lower liveResults.
    if (!result)
        return;
    std::free(result);
    --liveResults;
}

int32_t DllRegisterServer(void)
{
    try {
        Dl_info info{};
        // Asks the loader which file holds this very function, which gives the library's path
        // without the caller naming it.
        if (!dladdr(reinterpret_cast<void*>(&DllRegisterServer), &info) || !info.dli_fname)
            return QUOBITSMS_SELFREG_E_CLASS;
        std::error_code ec;
        const auto library = std::filesystem::canonical(info.dli_fname, ec);
        if (ec)
            return QUOBITSMS_SELFREG_E_CLASS;
        return writeRegistrationEntry(library) ? QUOBITSMS_S_OK : QUOBITSMS_SELFREG_E_CLASS;
    } catch (...) {
        return QUOBITSMS_SELFREG_E_CLASS;
    }
}

int32_t DllUnregisterServer(void)
{
    try {
        return removeRegistrationEntry() ? QUOBITSMS_S_OK : QUOBITSMS_SELFREG_E_CLASS;
    } catch (...) {
        return QUOBITSMS_SELFREG_E_CLASS;
    }
}

int32_t DllGetClassObject(const char* classId, void** object)
{
    if (!object)
        return QUOBITSMS_E_FAIL;
    *object = nullptr;
    // Matching is exact, so case and the braces of the CLSID count. A NULL classId becomes "" and
    // is turned away.
    const std::string id = text(classId);
    if (id != QUOBITSMS_PROGID && id != QUOBITSMS_CLSID)
        return QUOBITSMS_CLASS_E_CLASSNOTAVAILABLE;
    *object = newGateway();
    // The caller owns the new object and must pass it to Gateway_destroy, or DllCanUnloadNow keeps
    // answering QUOBITSMS_S_FALSE.
    return *object ? QUOBITSMS_S_OK : QUOBITSMS_E_FAIL;
}

int32_t DllCanUnloadNow(void)
{
    return liveObjects == 0 && liveResults == 0 ? QUOBITSMS_S_OK : QUOBITSMS_S_FALSE;
}

} // extern "C"
