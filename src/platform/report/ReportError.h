#pragma once

// The numbers of the report engine's failures, all thrown as base::Error with a description
// that names the template file and the reason.
namespace report::errors {

inline constexpr int TemplateUnreadable = 20500; // missing or cannot be read
inline constexpr int TemplateMalformed = 20501;  // not XML, or not a report of ours
inline constexpr int QueryFailed = 20502;        // a table's query or procedure failed
inline constexpr int LogOnFailed = 20503;        // no logon, no connection, or refused
inline constexpr int ValueRefused = 20504;       // a parameter field refused its value
inline constexpr int OutputFailed = 20505;       // PDF file or printer failed
inline constexpr int FontsMissing = 20506;       // the pinned fonts are not installed
inline constexpr int BadOpenMode = 20507;        // OpenReport with a mode other than 1

} // namespace report::errors
