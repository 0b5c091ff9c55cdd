#pragma once
// The coroutine library under one name: C++20's <coroutine> where the standard library has it, the
// Coroutines TS header on older libc++ (the browser build's), whose types are the same ones.
#if __has_include(<coroutine>)
#include <coroutine>
namespace tw::co {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace tw::co
#else
#include <experimental/coroutine>
namespace tw::co {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace tw::co
#endif
