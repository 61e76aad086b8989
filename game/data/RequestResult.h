// The outcome a cloud exchange hands to its completion handler.
#pragma once

enum class RequestResult { Success = 0, Failure = 1 };
