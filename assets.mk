# Included by the top Makefile: `make assets` regenerates every generated asset from content/.
assets:
	@bash tools/build_assets.sh
