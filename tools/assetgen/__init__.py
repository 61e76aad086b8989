"""Generators that turn the editable sources in content/ into the binary assets in assets/."""
