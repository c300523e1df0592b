#pragma once
namespace hurtle {
class TypeRegistry;
}

/// The advertising, offer, daily reward and analytics components, and the start-up internet check
/// with its two companions of the utilities.
void RegisterAdsTypes(hurtle::TypeRegistry& r);
