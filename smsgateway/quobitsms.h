/* QuobitSMS: the Gateway class for any program that loads a C library.
 *
 * Strings in and out are UTF-8. A NULL argument string counts as "".
 * Each char* result belongs to the library until the caller hands it back
 * with QuobitSMS_free; it is NULL only when memory ran out.
 * One Gateway object is used from one thread at a time.
 */
#ifndef QUOBITSMS_H
#define QUOBITSMS_H

#include <stdint.h>

#if defined(__GNUC__)
#define QUOBITSMS_API __attribute__((visibility("default")))
#else
#define QUOBITSMS_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct QuobitSMSGateway QuobitSMSGateway;

/* Results of Gateway_addtosmsbasket. */
#define QUOBITSMS_OK 0
#define QUOBITSMS_E_TOOLONG 1   /* MsgBody over 160 or GSMNo over 20 characters */
#define QUOBITSMS_E_BADTEXT 2   /* not UTF-8, or a character XML cannot carry */
#define QUOBITSMS_E_NOOBJECT 3
#define QUOBITSMS_E_NOMEMORY 4

/* HRESULT-style results of the registration entry points. */
#define QUOBITSMS_S_OK 0
#define QUOBITSMS_S_FALSE 1
#define QUOBITSMS_E_FAIL ((int32_t)0x80004005)
#define QUOBITSMS_CLASS_E_CLASSNOTAVAILABLE ((int32_t)0x80040111)
#define QUOBITSMS_SELFREG_E_CLASS ((int32_t)0x80040201)

#define QUOBITSMS_PROGID "QuobitSMS.Gateway"
#define QUOBITSMS_CLSID "{6F3C2A4E-8B1D-4E57-9A0C-5D2B7E91C4A8}"

QUOBITSMS_API QuobitSMSGateway* Gateway_create(void);
QUOBITSMS_API void Gateway_destroy(QuobitSMSGateway* gateway);

/* The methods, in the order of the class's interface. */
QUOBITSMS_API char* Gateway_getinfo(QuobitSMSGateway* gateway, const char* UserName, const char* Password);
QUOBITSMS_API void Gateway_clearsmsbasket(QuobitSMSGateway* gateway);
QUOBITSMS_API int Gateway_addtosmsbasket(QuobitSMSGateway* gateway, const char* MsgBody, const char* GSMNo);
QUOBITSMS_API char* Gateway_sendsms(QuobitSMSGateway* gateway, const char* UserName, const char* Password,
    const char* Originator, const char* SDate);
/* One text to the numbers joined by "," in one request (Action "0" up to 160
 * characters, "40" above); SDate ddMMyyyyHHmm, or empty to send now. "-2" for no number. */
QUOBITSMS_API char* Gateway_sendtext(QuobitSMSGateway* gateway, const char* UserName, const char* Password,
    const char* Text, const char* Numbers, const char* Originator, const char* SDate);
QUOBITSMS_API char* Gateway_getmsgstatus(
    QuobitSMSGateway* gateway, const char* UserName, const char* Password, const char* MSGID);
QUOBITSMS_API char* Gateway_getmsgstatusundelivered(
    QuobitSMSGateway* gateway, const char* UserName, const char* Password, const char* MSGID);
QUOBITSMS_API char* Gateway_getmsgstatustodate(
    QuobitSMSGateway* gateway, const char* UserName, const char* Password, const char* FDate, const char* LDate);
QUOBITSMS_API char* Gateway_about(QuobitSMSGateway* gateway);
/* 1 when the last call that contacts the gateway got its reply (a "-1" then
 * is the gateway's own refusal), 0 when it was not posted or not answered. */
QUOBITSMS_API int Gateway_replied(QuobitSMSGateway* gateway);

QUOBITSMS_API void QuobitSMS_free(char* result);

/* Writes or removes the registration entry (ProgID, version, CLSID, this
 * library's path) in the user's configuration folder. */
QUOBITSMS_API int32_t DllRegisterServer(void);
QUOBITSMS_API int32_t DllUnregisterServer(void);
/* Creates a Gateway for QUOBITSMS_PROGID or QUOBITSMS_CLSID; *object is NULL on failure. */
QUOBITSMS_API int32_t DllGetClassObject(const char* classId, void** object);
/* QUOBITSMS_S_OK when no object and no result string is alive, else QUOBITSMS_S_FALSE. */
QUOBITSMS_API int32_t DllCanUnloadNow(void);

#ifdef __cplusplus
}
#endif

#endif
