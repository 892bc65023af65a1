#pragma once
// The browser build's HTTP client: the page's fetch(), under the contract of
// http_client.h. MakeNetworkHttpClient() returns it there.
//
// How it runs: Start() hands the request to the page, keyed by its id; the page
// gathers the answer on its own (its event loop runs between frames) and Poll()
// asks it, request by request, whether each has ended, copying a finished body
// into the result. The page never calls back into the game and holds no pointer
// into it, so a request released or a client destroyed while a fetch runs only
// aborts that fetch: whatever arrives later is dropped.
//
// Where it differs from the desktop client, because the browser decides:
// - Addresses: only absolute http and https addresses (IsOpenableUrl) are
//   started; anything else fails at once. One the browser cannot parse, or one
//   with a user name or password in it, fails at the next Poll(). A redirect is followed by the browser
//   (to http and https only, up to its own limit of 20): HttpLimits::maxRedirects
//   does not apply.
// - Timeouts: the browser does not tell connecting apart from waiting, so
//   connectTimeoutMs runs until the answer's status and headers arrive
//   ("no answer within N ms"); totalTimeoutMs covers the whole request, body
//   included ("not finished within N ms"). Both abort the fetch.
// - Size: an answer whose Content-Length passes maxBytes is refused before its
//   body is read; otherwise the body is read in pieces and the read is aborted
//   as soon as it passes maxBytes. Both fail with "response too large".
// - Failures the browser does not explain: an unreachable or refusing server, a
//   name that does not resolve, an http address from an https page (mixed
//   content) and an answer from another origin without an
//   Access-Control-Allow-Origin header (CORS) all look the same to the page, a
//   "network error ...". The promotion server must send that header.
// - Requests go without cookies or a referrer (as the desktop client's), and
//   the user agent is the browser's. An answer may come from the browser's
//   cache where the server's headers allow it.
#include <cstddef>

namespace hw {

// How many fetches the page has under way for this process's clients (ended
// ones not yet collected by Poll() included). For tests and diagnostics.
std::size_t PageFetchesInFlight();

}  // namespace hw
