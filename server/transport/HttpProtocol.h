#pragma once

// The wire form of the network server, shared by the server and its HTTP client
// (server/README.md, "The network server"). Everything is UTF-8.
namespace server::protocol {

// POST, body: the parameter text; answer: the XML (success) or the error text (failure),
// the return code in kCodeHeader.
inline constexpr const char* kCallPrefix = "/v1/call/";
// POST {"operator": N, "password": "..."} signs in; DELETE signs out. JSON answers.
inline constexpr const char* kSessionPath = "/v1/session";
inline constexpr const char* kHealthPath = "/v1/health";
// The demo operators and their passwords, on the demo database only.
inline constexpr const char* kDemoPath = "/v1/demo-sign-ins";

inline constexpr const char* kCodeHeader = "X-Yhckjx-Code";
// On 401: "expired" (the session ended for being idle) or "unknown" (no valid session).
inline constexpr const char* kSessionHeader = "X-Yhckjx-Session";

} // namespace server::protocol
