#pragma once

namespace tarvelin {
} // namespace tarvelin
