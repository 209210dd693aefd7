#pragma once

#include "MessageBox.h"

// For a start nobody watches: each box goes to the error output as
// "title: prompt" and takes the answer Escape would give (else its default);
// an input box is cancelled.
MessageService& unattendedMessageService();
